#pragma once

#include <QObject>

class QTranslator;

// The language of the window, and with it of Qt's own texts: dialog buttons, the file chooser,
// the overwrite question. The program speaks Japanese whatever the desktop's locale, so Qt's
// Japanese translation is installed at start; switching to English removes it again.
class UiLanguage : public QObject {
    Q_OBJECT
public:
    enum class Language { Japanese, English };

    explicit UiLanguage(QObject* parent = nullptr);
    ~UiLanguage() override;

    // Installs Qt's translation for the language. False when this system lacks it (Qt's dialogs
    // then stay in English; the program's own texts are not affected).
    bool Apply(Language language);
    Language Current() const { return current; }

private:
    QTranslator* qtTranslator;
    bool installed = false;
    Language current = Language::English;
};
