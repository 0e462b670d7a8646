#include "ui/HelpManual.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

#include "ui/DataFolders.h"
#include "ui/UiServices.h"
#include "ui/WindowTexts.h"

HelpManual::HelpManual(UiServices& servicesIn, QWidget* ownerIn)
    : QObject(ownerIn),
      services(servicesIn),
      owner(ownerIn),
      folders(DataFolders(QStringLiteral("document"))) {}

void HelpManual::Open() {
    // The first folder that holds the page is the manual's. Without one, the message tells
    // whether a manual folder was there at all.
    QString page;
    bool anyFolder = false;
    for (const QString& f : folders) {
        if (!QFileInfo(f).isDir())
            continue;
        anyFolder = true;
        // The page in the window's language: the English one is en/index.html.
        QString candidate = QDir(f).filePath(tr("index.html"));
        if (QFileInfo(candidate).isFile()) {
            page = candidate;
            break;
        }
    }
    if (page.isEmpty()) {
        Tell(text::Tr(anyFolder ? text::ManualNotFound : text::ManualPathNotFound));
        return;
    }
    // Whether a program took the page is known once the desktop's opener has ended.
    services.OpenUrl(QUrl::fromLocalFile(page), this, [this](bool opened) {
        if (!opened)
            Tell(text::Tr(text::ManualCannotOpen));
    });
}

void HelpManual::Tell(const QString& message) {
    services.Message(owner, text::Tr(text::ErrorCaption), message, UiServices::Buttons::Ok,
                     UiServices::Icon::None);
}
