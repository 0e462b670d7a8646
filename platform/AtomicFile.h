#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/Failure.h"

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

// Many files saved as one, each with the promise above (its target is the old file or the whole
// new one, whenever the process or the machine stops), the cost of making them durable paid once:
// Add writes a file's temporary and closes it (a batch of thousands holds no descriptors), Commit
// flushes every temporary on several threads at once, then renames each over its target, then
// flushes each folder once. A name that leads to a device, FIFO or socket is written in place by
// Add. The temporaries stay registered for the signal clean-up until renamed; a batch destroyed
// before its Commit removes them.
class AtomicFileBatch {
public:
    AtomicFileBatch();
    ~AtomicFileBatch();
    AtomicFileBatch(const AtomicFileBatch&) = delete;
    AtomicFileBatch& operator=(const AtomicFileBatch&) = delete;

    // Safe to call from several threads at once. The failures of WriteFileAtomically before its
    // rename; key names the file in Commit's failures.
    Failure Add(std::size_t key, const std::string& path, const std::uint8_t* data, std::size_t size);
    // The temporaries waiting for Commit.
    std::size_t Size();
    // Puts every added file in place, flushing on up to threads threads, and empties the batch.
    // The files that did not take their place, each with Write (the flush's errno) or Replace (the
    // rename's), and its temporary removed; their targets are as they were.
    std::vector<std::pair<std::size_t, Failure>> Commit(unsigned threads);

private:
    struct Staged;
    std::mutex lock;
    std::vector<Staged> staged;
};
