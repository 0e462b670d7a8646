#include "ExampleLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>

#include "Cp932.h"
#include "DataFolders.h"
#include "DocumentFile.h"

namespace {

const QStringList& KnownGroups() {
    static const QStringList groups = {QStringLiteral("impacts"), QStringLiteral("electronic"),
                                       QStringLiteral("ui"),      QStringLiteral("animals"),
                                       QStringLiteral("nature"),  QStringLiteral("machines")};
    return groups;
}

QList<ExampleGroup> GroupsIn(const QString& folder) {
    QDir root(folder);
    QStringList names = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        auto rank = [](const QString& n) {
            qsizetype i = KnownGroups().indexOf(n);
            return i < 0 ? KnownGroups().size() : i;
        };
        return rank(a) < rank(b);
    });
    QList<ExampleGroup> groups;
    for (const QString& name : names) {
        ExampleGroup group{name, {}};
        QDir dir(root.filePath(name));
        for (const QString& file : dir.entryList({QStringLiteral("*.pmr")}, QDir::Files, QDir::Name)) {
            SynthSettings s = NewDocumentSettings();
            QString path = dir.filePath(file);
            if (ReadDocumentFile(QFile::encodeName(path).toStdString(), s))
                continue;
            std::string text;
            bool shown = !Cp932ToUtf8(s.text, text) && !text.empty();
            group.documents.append({path, shown ? QString::fromStdString(text) : file});
        }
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
    folders.removeAll(source);
    if (QDir::cleanPath(QCoreApplication::applicationDirPath()) ==
        QDir::cleanPath(QStringLiteral(POMURON_BUILD_DIR)))
        folders.prepend(source);
    else
        folders.append(source);
    return folders;
}

QList<ExampleGroup> LoadExampleGroups(const QStringList& folders) {
    for (const QString& folder : folders) {
        QList<ExampleGroup> groups = GroupsIn(folder);
        if (!groups.isEmpty())
            return groups;
    }
    return {};
}
