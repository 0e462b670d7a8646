#pragma once

#include <sys/types.h>
#include <QObject>
#include <QString>
#include <QUrl>

class QTimer;

// Hands a file or address to the desktop's program for it through an opener such as xdg-open,
// and tells whether that worked once the opener has ended: its exit status says whether any
// program took the file (QDesktopServices tells only that the opener started). The opener is
// not waited for and never stopped; it may outlive the window (an opener that runs the browser
// in the foreground ends with it).
class UrlOpener : public QObject {
    Q_OBJECT
public:
    // program: a name looked up on PATH, or a path.
    explicit UrlOpener(QString program, QObject* parent = nullptr);
    ~UrlOpener() override;

    // Starts the opener on url. Finished follows, from the event loop, also when the opener
    // could not be started. One open per object.
    void Open(const QUrl& url);

signals:
    void Finished(bool opened);

private:
    void Poll();

    QString program;
    QTimer* poll;
    pid_t child = -1;
};
