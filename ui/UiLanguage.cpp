#include "UiLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

UiLanguage::UiLanguage(QObject* parent) : QObject(parent), qtTranslator(new QTranslator(this)) {}

UiLanguage::~UiLanguage() {
    if (installed)
        QCoreApplication::removeTranslator(qtTranslator);
}

bool UiLanguage::Apply(Language language) {
    if (installed) {
        QCoreApplication::removeTranslator(qtTranslator);
        installed = false;
    }
    current = language;
    if (language == Language::English)
        return true;
    // Qt's texts are written in English: only the other languages need a file.
    if (!qtTranslator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    installed = QCoreApplication::installTranslator(qtTranslator);
    return installed;
}
