#pragma once

#include <QString>
#include <QStringList>

// The most recently used documents, newest first, kept in the per-user settings of the
// application (organization and application name set on the QCoreApplication) in the group
// "Recent File List" as File1 to FileN. Every change is written through at once, so that a
// crash loses nothing and two windows started one after the other see the same list.
class RecentFileList {
public:
    explicit RecentFileList(int capacity = 4);

    const QStringList& Files() const { return files; }
    // Moves an existing entry to the top or pushes a new one, dropping the oldest beyond capacity.
    void Add(const QString& path);
    void Remove(int index);
    // Re-reads the settings (entries that are empty are skipped).
    void Load();

private:
    void Save() const;

    int capacity;
    QStringList files;
};
