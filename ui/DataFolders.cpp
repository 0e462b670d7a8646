/*
 * Lists the candidate folders for one kind of data in order of preference, without checking that
 * they exist.
 */
#include "ui/DataFolders.h"

#include <QCoreApplication>
#include <QDir>

#ifndef POMURON_DATA_DIR
#define POMURON_DATA_DIR "/usr/local/share/pomuron"
#endif
#ifndef POMURON_BIN_TO_DATA
#define POMURON_BIN_TO_DATA "../share/pomuron"
#endif

QStringList DataFolders(const QString& kind) {
    QDir programDir(QCoreApplication::applicationDirPath());
    QStringList folders;
    for (const QString& f :
         {programDir.filePath(kind), programDir.filePath(QStringLiteral(POMURON_BIN_TO_DATA "/") + kind),
          QStringLiteral(POMURON_DATA_DIR "/") + kind}) {
        QString clean = QDir::cleanPath(f);
        // With the program in /usr/local/bin and the default paths, the second and third
        // candidates clean to the same folder.
        if (!folders.contains(clean))
            folders.append(clean);
    }
    return folders;
}
