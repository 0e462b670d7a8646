#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/Failure.h"
#include "document/PlaybackJob.h"
#include "document/SettingsModel.h"

// The program's one document: the settings record with its derived state (SettingsModel), its
// path and modified flag, and the bookkeeping of the playback jobs that render and play it.
// Everything here runs on the window's thread (or the tool's main thread); the jobs' worker
// threads read only currentJob and change only jobCount, under jobLock, notifying jobSignal.
// The document owns the threads it starts and joins each once it has ended.
//
// The window's document flow calls the open, save, new and close steps below; the path, the
// modified flag and the file failures are kept here, so that the tool uses them too.
class CPomuronDoc : public SettingsModel {
public:
    CPomuronDoc();
    ~CPomuronDoc() override;
    CPomuronDoc(const CPomuronDoc&) = delete;
    CPomuronDoc& operator=(const CPomuronDoc&) = delete;

    // New: clears the path and the modified flag, ends every job, then the new-document values.
    bool OnNewDocument();
    // Open. A file that cannot be read: false with its failure (see ReadFileBytes), and nothing
    // changes. Otherwise every job ends first and the text counts as not decoded; a file that is
    // not a document: false with a Format failure and the document left modified, the sign for
    // the caller to make it a new, untitled document with OnNewDocument. On success the nine
    // fields come from the file, the flag is cleared and path is the document's.
    bool OnOpenDocument(const std::string& path, Failure& failure);
    // Save and Save As: silences the current job's sound (the job itself goes on), then writes
    // the file atomically. On success the modified flag is cleared and path becomes the
    // document's; on failure (see WriteFileAtomically) the previous file, the path and the flag
    // stay as they were.
    bool OnSaveDocument(const std::string& path, Failure& failure);
    // At close: ends every job.
    void OnCloseDocument();

    const std::string& GetPathName() const { return pathName; }
    void SetPathName(const std::string& path) { pathName = path; }

    // The current job, or null. Use it only on this thread and within one handler: a job that is
    // no longer current is deleted by its own thread.
    PlaybackJob* GetCurrentJob() const;
    bool SettingsChanged() const;
    // Starts a job unless the current one has these settings already. Returns whether the text
    // decodes (the answer that enables the sound commands).
    bool StartJobIfChanged(bool playWhenRendered);
    void StartJob(bool playWhenRendered);
    // Drops the current job and returns once every job thread has counted itself out and ended.
    void WaitForJobs();
    // Job threads not yet counted out (a thread counts out once its job is destroyed).
    int JobThreadCount() const;
    // The news that a job thread has counted out: waits for it until at most atMost job threads
    // are left; false when more are still there after limit.
    bool WaitForJobThreads(int atMost, std::chrono::milliseconds limit) const;
    // Who is handed each later job's whole image, on that job's thread (the window's picture).
    void SetImageHandler(ImageHandler handler) { imageHandler = std::move(handler); }

    // Renders with this seed instead of the current time (tests and the tool); nullopt for the clock.
    void SetSeedOverride(std::optional<std::uint32_t> fixedSeed) { seedOverride = fixedSeed; }
    // The seed of the next job only, in place of the clock: a link's, so that its sound is heard.
    void SetNextJobSeed(std::uint32_t seed) { nextJobSeed = seed; }
    // The seed that the current job renders with, to tell what is heard; nothing without a job.
    std::optional<std::uint32_t> CurrentJobSeed() const {
        return GetCurrentJob() ? std::optional<std::uint32_t>(currentJobSeed) : std::nullopt;
    }

protected:
    // Starts the job's worker thread; false when no thread can be started. Virtual so that a
    // test can refuse, which a real system does only under exhaustion.
    virtual bool LaunchJobThread(PlaybackJob* job);

private:
    // Joins the threads that have told they ended.
    void JoinEndedThreads();

    std::atomic<const void*> currentJob{nullptr};
    int jobCount = 0;
    mutable std::mutex jobLock;
    mutable std::condition_variable jobSignal;
    // The threads LaunchJobThread started, and those of them that have ended (under jobLock).
    std::vector<std::thread> jobThreads;
    std::vector<std::thread::id> endedThreads;
    ImageHandler imageHandler;
    std::uint64_t jobNumber = 0;
    std::string pathName;
    std::optional<std::uint32_t> seedOverride;
    std::optional<std::uint32_t> nextJobSeed;
    std::uint32_t currentJobSeed = 0;
};
