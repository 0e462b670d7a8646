#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

class QLockFile;

// The most recently used documents, newest first, kept in the per-user settings of the
// application (organization and application name set on the QCoreApplication) in the group
// "Recent File List" as File1 to FileN. Paths are kept as the system names them, bytes and all
// (a name that is not UTF-8 opens again). Every change first reads the list again, under a lock,
// and is written through at once, so that windows running side by side keep each other's entries.
class RecentFileList {
public:
    static constexpr int kCapacity = 4;

    RecentFileList();

    // The paths, and the same for showing (a byte that is not UTF-8 shows as a replacement mark).
    const QList<QByteArray>& Paths() const { return paths; }
    QStringList Files() const;
    // Moves an existing entry to the top or pushes a new one, dropping the oldest beyond kCapacity.
    // The path should be absolute.
    void Add(const QByteArray& path);
    void Remove(const QByteArray& path);
    // Re-reads the settings (entries that are empty are skipped).
    void Load();

    // How the last change went with the lock: held; gone on without it at once, as it could not
    // work (something other than a file in its place, a lock that no living holder keeps); or
    // gone on without it after two seconds, as another window held it all along.
    enum class Lock { Held, WithoutAtOnce, WithoutAfterWait };
    Lock LastLock() const { return lastLock; }

private:
    void Save() const;
    Lock TakeLock(QLockFile& lock);

    QList<QByteArray> paths;
    Lock lastLock = Lock::Held;
};
