#pragma once

// Every way the program writes a file, for the tests that save into hostile places: the
// document's Save (what the window's Save and Save As call), the WAVE export's writer, and the
// tool's doc -o and render -o. Each writes the same bytes every time.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct SaveWriter {
    const char* name;
    const char* extension;
    // True when the writer says it wrote; reason holds its message otherwise.
    std::function<bool(const std::string& path, std::string& reason)> write;
};

std::vector<SaveWriter> SaveWriters();

inline void PrintTo(const SaveWriter& writer, std::ostream* os) {
    *os << writer.name;
}
