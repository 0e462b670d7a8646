#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandTable.h"
#include "cli/SoundOptions.h"

// Several sounds of one command (render or doc with --out-dir), each written to a file of its
// own in one folder, made on all cores.
namespace cli {

// --out-dir DIR and --name-template T, for the commands that write files.
struct BatchOptions {
    std::optional<std::string> outDir, nameTemplate;

    explicit BatchOptions(const Given& given)
        : outDir(given.Text("--out-dir")), nameTemplate(given.Text("--name-template")) {}
    // Checks them against -o (named output, as "-o OUT.wav" in messages): one of the two is
    // needed, not both, and a template only with a folder; a usage failure if not.
    Failure Check(const std::optional<std::string>& output, const char* outputUsage) const;
    // Makes the folder when it does not exist yet; Create with the errno when it cannot be made.
    Failure MakeFolder() const;
};

// The output paths in folder, one per source, from the name template: "{name}" is the
// document's file name without its extension or the safe form of the text (of the document's
// text for "--doc -"), "{index}" the source's position from 1. extension (".wav") is added
// unless the name already ends with it. A usage failure for a template with an unknown field or
// a '/', or when two sources would get the same file.
Failure NameOutputs(const std::vector<SoundOptions::Source>& sources, const std::string& nameTemplate,
                    const std::string& extension, const std::string& folder, std::vector<std::string>& paths);

// Saves the bytes of one sound as its file, in the batch; the failure, if any, as the command words
// it.
using BatchSave = std::function<Failure(const std::uint8_t* data, std::size_t size)>;

// Makes one sound and saves it with save; returns its failure, if any. notes: warnings to show
// even on success. Called on several threads at once.
using BatchWork = std::function<Failure(const SoundOptions::Source& source, const BatchSave& save,
                                        std::vector<std::string>& notes)>;

// For --out-dir, before any sound is made: checks the values, reads standard input for a source
// "-", names an output for each source (extension ".wav" or ".pmr") and makes the folder. The
// first failure of these.
Failure PrepareFolder(SoundOptions& sound, const BatchOptions& batch, const std::string& extension,
                      std::vector<std::string>& paths);

// Runs work for every source on up to threads threads (at least one), goes on after a failure,
// and reports each failure and note as it happens ("prefix NAME: ..."). The files are saved
// together (see AtomicFileBatch), each atomically, the window's text savingText after the
// reason of a file that cannot be saved. When err is a terminal standard error a progress line
// is kept up to date. Returns 0, or 1 after the rest are done when any failed, with a summary
// line.
int RunBatch(const std::vector<SoundOptions::Source>& sources, const std::vector<std::string>& paths,
             const BatchWork& work, unsigned threads, const char* savingText, const char* prefix,
             std::ostream& err);

}  // namespace cli
