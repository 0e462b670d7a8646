/*
 * Plans and runs the making of several sounds into one folder. Check settles -o against --out-dir,
 * PrepareFolder names one path per source and makes the folder, and RunBatch makes the sounds.
 * Check has to have passed first, because the later steps dereference outDir. The paths run
 * parallel to the sources, so one index ties together a source, its path and its failure.
 * RunBatch's threads draw indexes from a shared counter, and the finished files are committed in
 * groups while no worker is running.
 */
#include "cli/Batch.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

#include "cli/CliSupport.h"
#include "document/DocumentFile.h"
#include "document/SoundFile.h"
#include "platform/AtomicFile.h"
#include "platform/Cp932.h"

namespace cli {

namespace {

// How a source is named in messages: as given, its control characters shown as codes.
std::string Shown(const SoundOptions::Source& source) {
    if (!source.name.empty())
        return ShowControlCharacters(source.name);
    if (source.isDocument && source.fromStandardInput)
        return "standard input";
    return ShowControlCharacters(source.value);
}

// The {name} of a source.
std::string NameOf(const SoundOptions::Source& source) {
    if (!source.name.empty())
        return SafeFileName(source.name);
    if (!source.isDocument)
        return SafeFileName(source.value);
    if (!source.fromStandardInput)
        return SafeFileName(std::filesystem::path(source.value).stem().string());
    // Needs source.bytes to be filled already, which is why PrepareFolder reads standard input
    // before it names the outputs. A document that does not load still gets a name here, and its
    // failure is not reported at this point.
    SynthSettings loaded = NewDocumentSettings();
    if (!LoadDocument(source.bytes.data(), source.bytes.size(), loaded))
        return "standard-input";
    return SafeFileName(Cp932ToUtf8Lossy(loaded.text));
}

// True when err is the process's standard error and that is a terminal.
bool IsTerminal(const std::ostream& err) {
    // The address is compared first because isatty only knows descriptor 2, while err may be some
    // other stream, which must not receive the progress line's escape codes.
    return &err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    // The size test has to come first: the sizes are unsigned, so the subtraction would wrap
    // around for a text shorter than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

Failure BatchOptions::Check(const std::optional<std::string>& output, const char* outputUsage) const {
    if (output && outDir)
        return Usage(std::string("give either ") + outputUsage + " or --out-dir DIR, not both");
    // An empty value counts as not given here, while the test above goes by presence alone: -o ""
    // without a folder ends up in this message.
    if ((!output || output->empty()) && (!outDir || outDir->empty()))
        return Usage(std::string("expected ") + outputUsage + " or --out-dir DIR (see --help)");
    if (nameTemplate && !outDir)
        return Usage("--name-template names the files of --out-dir; give that too");
    return {};
}

Failure BatchOptions::MakeFolder() const {
    std::error_code ec;
    std::filesystem::create_directories(*outDir, ec);
    // The folder's existence decides, not ec, so a folder that was there before is a success.
    // EEXIST stands in when the path is no folder although no error was set.
    if (!std::filesystem::is_directory(*outDir))
        return {Failure::What::Create, ec ? ec.value() : EEXIST, *outDir};
    return {};
}

Failure NameOutputs(const std::vector<SoundOptions::Source>& sources, const std::string& nameTemplate,
                    const std::string& extension, const std::string& folder,
                    std::vector<std::string>& paths) {
    if (nameTemplate.find('/') != std::string::npos)
        return Usage("--name-template must not contain '/': the files all go into the --out-dir folder");
    paths.clear();
    std::map<std::string, std::size_t> taken;
    for (std::size_t k = 0; k < sources.size(); ++k) {
        std::string name;
        for (std::size_t at = 0; at < nameTemplate.size();) {
            if (nameTemplate[at] != '{') {
                name.push_back(nameTemplate[at++]);
                continue;
            }
            std::size_t close = nameTemplate.find('}', at);
            // In "a{name}b" the brace is at 1 and close is 6, so 6 characters are taken and at
            // moves on to 7. Without a closing brace the rest of the template becomes the field,
            // which matches neither known one and is refused.
            std::string field = nameTemplate.substr(at, close == std::string::npos ? close : close + 1 - at);
            if (field == "{name}") {
                name += NameOf(sources[k]);
            } else if (field == "{index}") {
                name += std::to_string(k + 1);
            } else {
                return Usage("--name-template has an unknown field '" + field +
                             "' (it knows {name} and {index})");
            }
            at += field.size();
        }
        // An empty template, for one, leaves nothing to name the file by; the second source then
        // becomes "2.wav".
        if (name.empty())
            name = std::to_string(k + 1);
        if (!EndsWith(name, extension))
            name += extension;
        // Compared after the extension is added, so that "a" and "a.wav" are seen to clash.
        // emplace keeps the earlier entry, and seen->second is therefore the first source of that
        // name.
        auto [seen, fresh] = taken.emplace(name, k);
        if (!fresh)
            return Usage("'" + Shown(sources[seen->second]) + "' and '" + Shown(sources[k]) +
                         "' would both be written to " + name +
                         " (a --name-template with {index} keeps them apart)");
        paths.push_back((std::filesystem::path(folder) / name).string());
    }
    return {};
}

Failure PrepareFolder(SoundOptions& sound, const BatchOptions& batch, const std::string& extension,
                      std::vector<std::string>& paths) {
    // The folder is made last, so a bad value, unreadable input or a name clash leaves no new
    // folder behind.
    if (Failure failure = sound.CheckValues())
        return failure;
    if (Failure failure = sound.ReadStandardInput())
        return failure;
    if (Failure failure = NameOutputs(sound.Sources(), batch.nameTemplate.value_or("{name}"), extension,
                                      *batch.outDir, paths))
        return failure;
    return batch.MakeFolder();
}

int RunBatch(const std::vector<SoundOptions::Source>& sources, const std::vector<std::string>& paths,
             const BatchWork& work, unsigned threads, const char* savingText, const char* prefix,
             std::ostream& err) {
    const bool showProgress = IsTerminal(err);
    std::mutex lock;  // guards err, done and failed
    std::size_t done = 0;
    std::vector<std::size_t> failed;
    std::atomic<std::size_t> next{0};
    // A plain variable although the workers read it: it changes only between commits, before the
    // threads start and after they are joined.
    std::size_t end = 0;  // of the files of the current commit
    const std::size_t total = sources.size();
    AtomicFileBatch files;

    // Call progress and report with lock held; both write to err, and report also changes failed.
    auto progress = [&] {
        if (showProgress)
            err << "\r\x1b[K" << prefix << done << " of " << total << " done" << std::flush;
    };
    auto report = [&](std::size_t k, const Failure& failure) {
        err << prefix << Shown(sources[k]) << ": " << ShowControlCharacters(Describe(failure)) << "\n";
        failed.push_back(k);
    };
    auto worker = [&] {
        // Each worker that finds nothing left still raises next, so it ends up past end; the
        // commit loop sets it back to begin before the next group.
        for (std::size_t k; (k = next.fetch_add(1)) < end;) {
            std::vector<std::string> notes;
            BatchSave save = [&](const std::uint8_t* data, std::size_t size) {
                return WhenSaving(files.Add(k, paths[k], data, size), savingText);
            };
            // Runs without the lock, so that the sounds are made in parallel. Notes and failure
            // stay local until the lock is taken, which keeps the lines of one source together.
            Failure failure = work(sources[k], save, notes);
            std::lock_guard guard(lock);
            if (showProgress)
                err << "\r\x1b[K";
            for (const std::string& note : notes)
                err << prefix << Shown(sources[k]) << ": " << ShowControlCharacters(note) << "\n";
            if (failure)
                report(k, failure);
            // Counts failed sounds too, and counts before the commit: the progress line can reach
            // the total while files are still to be flushed.
            ++done;
            progress();
        }
    };

    {
        std::lock_guard guard(lock);
        progress();
    }
    // No more threads than sources, and at least one: 16 threads for 3 sources become 3, and 0
    // becomes 1.
    threads = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(total)));
    // The temporaries of one commit wait on the disk together; a bounded number of them, so that a
    // huge batch stays within what the signal clean-up registers.
    constexpr std::size_t kFilesPerCommit = 4096;
    // For 10000 sources the groups are 0 to 4095, 4096 to 8191 and 8192 to 9999.
    for (std::size_t begin = 0; begin < total; begin = end) {
        end = std::min(total, begin + kFilesPerCommit);
        next = begin;
        std::vector<std::thread> pool;
        // Starts at 1 because the calling thread works as well; with one thread no other is
        // created.
        for (unsigned t = 1; t < threads; ++t)
            pool.emplace_back(worker);
        worker();
        for (std::thread& t : pool)
            t.join();
        // Flushing waits on the disk, not the processor: more flushes in flight than cores.
        std::vector<std::pair<std::size_t, Failure>> unsaved = files.Commit(std::max(threads, 16u));
        std::lock_guard guard(lock);
        if (!unsaved.empty() && showProgress)
            err << "\r\x1b[K";
        for (const auto& [k, failure] : unsaved)
            report(k, WhenSaving(failure, savingText));
        if (!unsaved.empty())
            progress();
    }

    if (showProgress)
        err << "\r\x1b[K";
    if (failed.empty())
        return 0;
    // Failures were noted in the order they happened, with those of a commit after its workers'
    // own; sorting puts the summary back into the order of the sources.
    std::sort(failed.begin(), failed.end());
    err << prefix << failed.size() << " of " << total << " failed:";
    for (std::size_t k = 0; k < failed.size(); ++k)
        err << (k ? ", " : " ") << Shown(sources[failed[k]]);
    err << "\n";
    return 1;
}

}  // namespace cli
