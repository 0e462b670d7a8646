#include "RecentFileList.h"

#include <QFileInfo>
#include <QSettings>

namespace {
const QString kGroup = QStringLiteral("Recent File List");

QString KeyOf(int i) {
    return QStringLiteral("File%1").arg(i + 1);
}

// Two spellings of one file are one entry.
QString Canonical(const QString& path) {
    QFileInfo info(path);
    return info.isRelative() ? info.absoluteFilePath() : info.filePath();
}
}  // namespace

RecentFileList::RecentFileList(int capacityIn) : capacity(capacityIn) {
    Load();
}

void RecentFileList::Load() {
    files.clear();
    QSettings settings;
    settings.beginGroup(kGroup);
    for (int i = 0; i < capacity; ++i) {
        QString f = settings.value(KeyOf(i)).toString();
        if (!f.isEmpty())
            files.append(f);
    }
}

void RecentFileList::Add(const QString& path) {
    QString entry = Canonical(path);
    files.removeAll(entry);
    files.prepend(entry);
    while (files.size() > capacity)
        files.removeLast();
    Save();
}

void RecentFileList::Remove(int index) {
    if (index < 0 || index >= files.size())
        return;
    files.removeAt(index);
    Save();
}

void RecentFileList::Save() const {
    QSettings settings;
    settings.beginGroup(kGroup);
    for (int i = 0; i < capacity; ++i) {
        if (i < files.size()) {
            settings.setValue(KeyOf(i), files[i]);
        } else {
            settings.remove(KeyOf(i));
        }
    }
    settings.sync();
}
