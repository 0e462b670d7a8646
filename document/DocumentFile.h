#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Failure.h"
#include "document/SynthSettings.h"

// The .pmr document file: "pm", version 0, the CP932 text with its NUL, then the eight integers
// (pitch, lengthScale, lengthMs, volume, intonation, lengthManual, bitsIndex, rateIndex), all
// little-endian, nothing before or after. docs/file-format.md has the byte layout.

// The longest text the record holds before its NUL, and so the largest well-formed file.
inline constexpr std::size_t kMaxDocumentTextBytes = kTextRecordBytes;
inline constexpr std::size_t kMaxDocumentFileBytes = 39 + kMaxDocumentTextBytes;

// The file's bytes for a record: 39 + L bytes for a text of L bytes. A record whose text has no
// NUL within its field is stored with its first 83 bytes, so that the file always loads again.
std::vector<std::uint8_t> StoreDocument(const SynthSettings& s);

// Reads a whole file image into s. Refuses (false, s untouched) a wrong magic, a version other
// than 0, an image cut short anywhere, a text of more than 83 bytes before its NUL or without a
// NUL, an empty image, and bytes after the last integer. On success the text bytes up to and
// including the NUL and the eight integers are replaced; the field's bytes after the NUL keep
// what they held, as the document's own record does when a file is opened.
bool LoadDocument(const std::uint8_t* data, std::size_t size, SynthSettings& s);

// Reads at most kMaxDocumentFileBytes + 1 bytes of a file (enough to tell that it is too long).
// Open or Read with the system's errno when the file cannot be read, and NotAFile at once for a
// pipe, a device or a socket, which no document is.
Failure ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes);
// The same for files of other kinds: at most limit bytes.
Failure ReadFileBytes(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes);

// ReadFileBytes, then LoadDocument into out (see there for what is kept); Format for a refused file.
Failure ReadDocumentFile(const std::string& path, SynthSettings& out);

// Writes the file with WriteFileAtomically (see there): on failure the previous file at path is
// intact and no temporary file stays behind.
Failure WriteDocumentFile(const std::string& path, const SynthSettings& s);
