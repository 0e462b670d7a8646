#include "ui/RecentFileList.h"

#include <signal.h>
#include <sys/stat.h>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>

#include "ui/WindowSettings.h"

namespace {
// A lock file beside the settings, held while the list is read, changed and written, so that two
// windows do not interleave (a lock that cannot be had in two seconds is done without).
QString LockPath() {
    return WindowSettings::RecentFilesLockPath();
}

// Whether no living process keeps the lock: it names no holder (its holder ended before it wrote
// its number), or a process of this machine that has ended. Qt clears most such locks itself, but
// not one whose machine id differs from today's (a cloned system, a new machine id).
bool HolderGone(const QLockFile& lock) {
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return true;
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return false;  // another machine's process: only the wait can tell
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}
}  // namespace

RecentFileList::Lock RecentFileList::TakeLock(QLockFile& lock) {
    // A folder or any other thing in the lock's place can never be taken: no wait for it.
    struct stat in {};
    if (::lstat(QFile::encodeName(LockPath()).constData(), &in) == 0 && !S_ISREG(in.st_mode))
        return Lock::WithoutAtOnce;
    if (lock.tryLock(0))
        return Lock::Held;
    if (lock.error() != QLockFile::LockFailedError)
        return Lock::WithoutAtOnce;  // no lock can be made there (no permission, no folder)
    if (HolderGone(lock)) {
        lock.removeStaleLockFile();
        return lock.tryLock(0) ? Lock::Held : Lock::WithoutAtOnce;
    }
    return lock.tryLock(2000) ? Lock::Held : Lock::WithoutAfterWait;
}

RecentFileList::RecentFileList() {
    Load();
}

QStringList RecentFileList::Files() const {
    QStringList shown;
    for (const QByteArray& p : paths)
        shown << QFile::decodeName(p);
    return shown;
}

void RecentFileList::Load() {
    paths = WindowSettings::RecentFiles(kCapacity);
}

void RecentFileList::Add(const QByteArray& path) {
    QLockFile lock(LockPath());
    lastLock = TakeLock(lock);
    Load();
    paths.removeAll(path);
    paths.prepend(path);
    while (paths.size() > kCapacity)
        paths.removeLast();
    Save();
}

void RecentFileList::Remove(const QByteArray& path) {
    QLockFile lock(LockPath());
    lastLock = TakeLock(lock);
    Load();
    if (paths.removeAll(path) > 0)
        Save();
}

void RecentFileList::Save() const {
    WindowSettings::SetRecentFiles(paths, kCapacity);
}
