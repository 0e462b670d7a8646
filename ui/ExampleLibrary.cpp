/*
 * Finds the example documents and sorts them into titled groups. DefaultExampleFolders gives the
 * folders to try, and LoadExampleGroups scans them in order with GroupsIn, stopping at the first
 * that yields a group, so groups from two folders are never merged. Each candidate file is read in
 * full during the scan, since its label comes from the text inside it. The table of known groups
 * sets both the sort order and the titles.
 */
#include "ui/ExampleLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>

#include "document/DocumentFile.h"
#include "platform/Cp932.h"
#include "ui/DataFolders.h"

namespace {

// The known groups, in the menu's order, with the titles the menu gives them.
struct KnownGroup {
    const char* folder;
    const char* title;
};
constexpr KnownGroup kKnownGroups[] = {{"impacts", QT_TRANSLATE_NOOP("CMainFrame", "衝撃音")},
                                       {"electronic", QT_TRANSLATE_NOOP("CMainFrame", "電子音")},
                                       {"ui", QT_TRANSLATE_NOOP("CMainFrame", "操作音")},
                                       {"animals", QT_TRANSLATE_NOOP("CMainFrame", "動物")},
                                       {"nature", QT_TRANSLATE_NOOP("CMainFrame", "自然")},
                                       {"machines", QT_TRANSLATE_NOOP("CMainFrame", "機械")}};

// The place of a folder among the known groups; after them all for any other.
int Rank(const QString& folder) {
    // "impacts" gives 0, "machines" 5 and an unknown folder 6. Unknown folders thus compare equal,
    // and the stable sort leaves them in name order.
    int i = 0;
    while (i < int(std::size(kKnownGroups)) && folder != QLatin1String(kKnownGroups[i].folder))
        ++i;
    return i;
}

QList<ExampleGroup> GroupsIn(const QString& folder) {
    QDir root(folder);
    QStringList names = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return Rank(a) < Rank(b); });
    QList<ExampleGroup> groups;
    for (const QString& name : names) {
        ExampleGroup group{name, {}};
        QDir dir(root.filePath(name));
        for (const QString& file : dir.entryList({QStringLiteral("*.pmr")}, QDir::Files, QDir::Name)) {
            // Started afresh for each file, so nothing read from one carries into the next.
            SynthSettings s = NewDocumentSettings();
            QString path = dir.filePath(file);
            if (ReadDocumentFile(QFile::encodeName(path).toStdString(), s))
                continue;
            std::string text;
            // Both calls return true on failure. A text that is empty or does not convert is
            // replaced by the file name, so that the entry still has a label.
            bool shown = !Cp932ToUtf8(s.text, text) && !text.empty();
            group.documents.append({path, shown ? QString::fromStdString(text) : file});
        }
        // Dropping empty groups lets LoadExampleGroups take an empty list to mean no readable
        // example here, and go on to the next folder.
        if (!group.documents.isEmpty())
            groups.append(group);
    }
    return groups;
}

}  // namespace

QStringList DefaultExampleFolders() {
    QStringList folders = DataFolders(QStringLiteral("examples"));
    // The program in its build folder takes the examples of its own source tree, before any
    // installed ones.
    const QString source = QDir::cleanPath(QStringLiteral(POMURON_SOURCE_EXAMPLES));
    // Taken out first, so that the source folder is listed once, at the end chosen below.
    folders.removeAll(source);
    if (QDir::cleanPath(QCoreApplication::applicationDirPath()) ==
        QDir::cleanPath(QStringLiteral(POMURON_BUILD_DIR)))
        folders.prepend(source);
    else
        folders.append(source);
    return folders;
}

QString ExampleGroupTitle(const QString& folder) {
    const int rank = Rank(folder);
    return rank < int(std::size(kKnownGroups))
               ? QCoreApplication::translate("CMainFrame", kKnownGroups[rank].title)
               : folder;
}

QList<ExampleGroup> LoadExampleGroups(const QStringList& folders) {
    for (const QString& folder : folders) {
        QList<ExampleGroup> groups = GroupsIn(folder);
        if (!groups.isEmpty())
            return groups;
    }
    return {};
}
