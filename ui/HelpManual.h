#pragma once

#include <QObject>
#include <QStringList>

class QWidget;
class UiServices;

// The Help command: the manual's page, index.html, from the first of its folders that holds one,
// handed to the desktop's program for it. When there is none, or no program takes it, a message
// says which.
class HelpManual : public QObject {
    Q_OBJECT
public:
    // By default the "document" folder beside the program, then the one in the installed data
    // folder of the install the program belongs to, then that of the configured install: a
    // program started from a menu runs in the home folder, not beside its manual.
    HelpManual(UiServices& services, QWidget* owner);

    void SetFolders(const QStringList& list) { folders = list; }
    const QStringList& Folders() const { return folders; }

    void Open();

private:
    void Tell(const QString& message);

    UiServices& services;
    QWidget* owner;
    QStringList folders;
};
