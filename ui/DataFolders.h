#pragma once

#include <QString>
#include <QStringList>

// Where the program's installed data of one kind (document, translations, examples) may be, in
// order: beside the program (its build folder), then bin/../share/pomuron (so that a moved install
// finds its own), then at the configured prefix. Cleaned, without repeats.
QStringList DataFolders(const QString& kind);
