/*
 * Decides which language the window starts in and switches the application's translators to it.
 * The static functions only decide: an explicit request wins over a saved choice, which wins over
 * the desktop's list. Apply then takes out what was installed, loads the file the language needs
 * and tells the application object to have the texts set again. Two flags record which translator
 * the application holds, so that Apply and the destructor remove only what went in.
 */
#include "ui/UiLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include "ui/DataFolders.h"

UiLanguage::UiLanguage(QObject* parent)
    : QObject(parent), qtTranslator(new QTranslator(this)), programTranslator(new QTranslator(this)) {}

UiLanguage::~UiLanguage() {
    if (qtInstalled)
        QCoreApplication::removeTranslator(qtTranslator);
    if (programInstalled)
        QCoreApplication::removeTranslator(programTranslator);
}

QString UiLanguage::Code(Language language) {
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("ja");
}

// The match is exact: "JA" or "ja_JP" gives nullopt, which ToStartWith passes over.
std::optional<UiLanguage::Language> UiLanguage::FromCode(const QString& code) {
    if (code == QLatin1String("ja"))
        return Language::Japanese;
    if (code == QLatin1String("en"))
        return Language::English;
    return std::nullopt;
}

UiLanguage::Language UiLanguage::DefaultFor(const QStringList& uiLanguages) {
    if (uiLanguages.isEmpty())
        return Language::Japanese;
    // Only the first entry counts: {"fr", "ja"} gives English, while "ja-JP" gives Japanese
    // through its prefix.
    const QString& first = uiLanguages.first();
    if (first == QLatin1String("C") || first == QLatin1String("POSIX") ||
        first.startsWith(QLatin1String("ja")))
        return Language::Japanese;
    return Language::English;
}

UiLanguage::Language UiLanguage::ToStartWith(std::optional<Language> asked, std::optional<Language> saved,
                                             const QStringList& uiLanguages) {
    if (asked)
        return *asked;
    if (saved)
        return *saved;
    return DefaultFor(uiLanguages);
}

bool UiLanguage::Apply(Language language) {
    if (qtInstalled)
        QCoreApplication::removeTranslator(qtTranslator);
    if (programInstalled)
        QCoreApplication::removeTranslator(programTranslator);
    qtInstalled = programInstalled = false;
    // Set whatever the loading gives: with a file missing, Current() still names the language
    // asked for.
    current = language;
    bool complete = true;
    if (language == Language::Japanese) {
        // Qt's texts are written in English: only Japanese needs Qt's file.
        complete = qtTranslator->load(QStringLiteral("qtbase_ja"),
                                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                   (qtInstalled = QCoreApplication::installTranslator(qtTranslator));
    } else {
        bool loaded = false;
        for (const QString& folder : DataFolders(QStringLiteral("translations"))) {
            if ((loaded = programTranslator->load(QStringLiteral("pomuron_en"), folder)))
                break;
        }
        complete = loaded && (programInstalled = QCoreApplication::installTranslator(programTranslator));
    }
    // Every widget sets its texts again. Qt tells them itself only once the event loop runs, and
    // not when Japanese needs no file of the program's.
    if (QCoreApplication::instance()) {
        // sendEvent delivers before it returns, so the event may live on the stack.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    }
    return complete;
}
