#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QTranslator;

// The language of the window: Japanese, the language its texts are written in, or English from
// the program's translation (pomuron_en.qm). Qt's own texts (dialog buttons, the file chooser,
// the overwrite question) follow: Qt's Japanese translation with Japanese, Qt's own English
// without it. Applying a language sends every widget a LanguageChange event, on which each sets
// its texts again.
class UiLanguage : public QObject {
    Q_OBJECT
public:
    enum class Language { Japanese, English };

    explicit UiLanguage(QObject* parent = nullptr);
    ~UiLanguage() override;

    // "ja" or "en", as --lang and the settings write them.
    static QString Code(Language language);
    static std::optional<Language> FromCode(const QString& code);
    // On the first start: English when the user's first language is neither Japanese nor the
    // plain C/POSIX locale, Japanese otherwise.
    static Language DefaultFor(const QStringList& uiLanguages);
    // The language to start in: the one asked for (--lang), else the one last chosen (saved),
    // else the default for the desktop's languages.
    static Language ToStartWith(std::optional<Language> asked, std::optional<Language> saved,
                                const QStringList& uiLanguages);

    // Installs the translations of the language. False when a file it needs is missing (the
    // texts it would translate then stay as they are); the rest is applied all the same.
    bool Apply(Language language);
    Language Current() const { return current; }

private:
    QTranslator* qtTranslator;
    QTranslator* programTranslator;
    bool qtInstalled = false;
    bool programInstalled = false;
    Language current = Language::Japanese;
};
