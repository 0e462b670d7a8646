#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The example documents offered in File > サンプル: one group a folder (impacts, electronic, ui,
// animals, nature, machines), the documents of a group in the order of their file names, each
// shown by its text.
struct ExampleDocument {
    QString path;
    QString label;  // the document's text
};

struct ExampleGroup {
    QString folder;  // the folder's name, which names the group
    QList<ExampleDocument> documents;
};

// Where the examples may be: the data folders (DataFolders.h); the source tree's examples/ comes
// first for the program in its build folder, last otherwise.
QStringList DefaultExampleFolders();

// The title サンプル gives a group, in the window's language; an unknown folder by its own name.
QString ExampleGroupTitle(const QString& folder);

// The groups of the first folder in folders that holds any example; the known groups first, in
// their order, then any other folder by name. Files that are not documents are left out.
QList<ExampleGroup> LoadExampleGroups(const QStringList& folders);
