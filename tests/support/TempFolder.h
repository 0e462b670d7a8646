#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A fresh, empty folder under the system's temporary folder for one test, removed with everything
// in it (also when a test made it read-only).
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path; }
    std::string File(const std::string& name) const { return path + "/" + name; }
    // The names of the entries in the folder, sorted.
    std::vector<std::string> Entries() const;

private:
    std::string path;
};

// A whole file's bytes; empty when it cannot be read.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);
// The same bytes as a string, for texts and for comparing with a command's output.
std::string ReadWholeText(const std::string& path);
// The names of the entries in a folder, sorted.
std::vector<std::string> FolderEntries(const std::string& folder);
// Creates or truncates path with these bytes.
void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
