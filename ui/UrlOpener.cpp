#include "ui/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <QFile>
#include <QTimer>
#include <cerrno>

extern char** environ;

UrlOpener::UrlOpener(QString programIn, QObject* parent)
    : QObject(parent), program(std::move(programIn)), poll(new QTimer(this)) {
    poll->setInterval(100);
    connect(poll, &QTimer::timeout, this, &UrlOpener::Poll);
}

UrlOpener::~UrlOpener() = default;

void UrlOpener::Open(const QUrl& url) {
    // A local file goes as its path, which every opener takes.
    QByteArray target = url.isLocalFile() ? QFile::encodeName(url.toLocalFile()) : url.toEncoded();
    QByteArray name = QFile::encodeName(program);
    char* argv[] = {name.data(), target.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, name.constData(), nullptr, nullptr, argv, environ) != 0) {
        QMetaObject::invokeMethod(
            this, [this] { emit Finished(false); }, Qt::QueuedConnection);
        return;
    }
    child = pid;
    poll->start();
}

void UrlOpener::Poll() {
    int status = 0;
    pid_t r = ::waitpid(child, &status, WNOHANG);
    if (r == 0 || (r < 0 && errno == EINTR))
        return;
    poll->stop();
    child = -1;
    // A child that another part reaped already (r < 0) has told nobody: take it as opened.
    emit Finished(r < 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
}
