#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Saving that never loses the previous file: the bytes go to a new temporary file beside the
// target, which is flushed to disk and then renamed over it. Symbolic links are followed (a
// chain, a relative one, a dangling one, which makes the file it names) and the file they lead to
// is the one replaced; a hard-linked file is split from its other names, as most editors do. A
// replaced file keeps its permission bits. A file that the caller may not write is not replaced
// (Replace, EACCES). On failure the target is as it was and no temporary file stays behind.
//
// A name that leads to a device, a FIFO or a socket is written in place and stays what it is (a
// socket refuses the open: Open, ENXIO); a folder is refused (Open, EISDIR).
struct AtomicWriteFailure {
    enum Stage { Open, Create, Write, Replace } stage = Create;
    int code = 0;  // the errno of the failing call
};

bool WriteFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size,
                         AtomicWriteFailure& failure);

// WriteFileAtomically with a one-line reason for the user in error (when given). Refuses null
// data ("there is nothing to write") and an empty path.
bool WriteFileBytes(const std::string& path, const std::uint8_t* data, std::size_t size,
                    std::string* error = nullptr);
