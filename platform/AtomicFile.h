#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Failure.h"

// Saving that never loses the previous file: the bytes go to a new temporary file beside the
// target, which is flushed to disk and then renamed over it. Symbolic links are followed (a
// chain, a relative one, a dangling one, which makes the file it names) and the file they lead to
// is the one replaced; a hard-linked file is split from its other names, as most editors do. A
// replaced file keeps its permission bits; a file that the caller may not write is not replaced.
// On failure the target is as it was and no temporary file stays behind, nor when SIGINT, SIGTERM
// or SIGHUP ends the process part-way (see TemporaryFiles.h).
//
// A name that leads to a device, a FIFO or a socket is written in place and stays what it is; a
// folder is refused.
//
// Failures name path as given: Open, Create, Write or Replace with the errno. A device, FIFO or
// socket that cannot be opened and a folder are Open (a folder with EISDIR, a socket ENXIO); a
// file that may not be written is Replace with EACCES.
Failure WriteFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size);
