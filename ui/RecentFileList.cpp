#include "RecentFileList.h"

#include <QFile>
#include <QLockFile>
#include <QSettings>

namespace {
const QString kGroup = QStringLiteral("Recent File List");

QString KeyOf(int i) {
    return QStringLiteral("File%1").arg(i + 1);
}

// A lock file beside the settings, held while the list is read, changed and written, so that two
// windows do not interleave (a lock that cannot be had in two seconds is done without).
QString LockPath() {
    return QSettings().fileName() + QStringLiteral(".recent-lock");
}
}  // namespace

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
    paths.clear();
    QSettings settings;
    settings.beginGroup(kGroup);
    for (int i = 0; i < kCapacity; ++i) {
        QVariant value = settings.value(KeyOf(i));
        // A name that is not UTF-8 is kept as bytes; every other one as text, readable in the file.
        QByteArray p = value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                               : QFile::encodeName(value.toString());
        if (!p.isEmpty())
            paths.append(p);
    }
}

void RecentFileList::Add(const QByteArray& path) {
    QLockFile lock(LockPath());
    lock.tryLock(2000);
    Load();
    paths.removeAll(path);
    paths.prepend(path);
    while (paths.size() > kCapacity)
        paths.removeLast();
    Save();
}

void RecentFileList::Remove(const QByteArray& path) {
    QLockFile lock(LockPath());
    lock.tryLock(2000);
    Load();
    if (paths.removeAll(path) > 0)
        Save();
}

void RecentFileList::Save() const {
    QSettings settings;
    settings.beginGroup(kGroup);
    for (int i = 0; i < kCapacity; ++i) {
        if (i < paths.size()) {
            QString text = QFile::decodeName(paths[i]);
            if (QFile::encodeName(text) == paths[i])
                settings.setValue(KeyOf(i), text);
            else
                settings.setValue(KeyOf(i), paths[i]);
        } else {
            settings.remove(KeyOf(i));
        }
    }
    settings.sync();
}
