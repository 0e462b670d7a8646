#include "CPomuronDoc.h"

#include <chrono>
#include <system_error>
#include <thread>
#include <vector>

#include "DocumentFile.h"
#include "RenderSettings.h"

namespace {
constexpr auto kJobPoll = std::chrono::milliseconds(100);
}

CPomuronDoc::CPomuronDoc() = default;

CPomuronDoc::~CPomuronDoc() {
    WaitForJobs();
}

bool CPomuronDoc::OnNewDocument() {
    pathName.clear();
    SetModifiedFlag(false);
    WaitForJobs();
    ResetToNew();
    return true;
}

bool CPomuronDoc::OnOpenDocument(const std::string& path, Failure& failure) {
    std::vector<std::uint8_t> bytes;
    failure = ReadFileBytes(path, bytes);
    if (failure)
        return false;
    // The load has begun: from here a refusal leaves the document modified, and the caller makes
    // it a new one (a half-read record is nothing to keep).
    SetModifiedFlag(true);
    WaitForJobs();
    textValid = false;
    // The text field's bytes after the file's NUL keep what they held.
    SynthSettings loaded = settings;
    if (!LoadDocument(bytes.data(), bytes.size(), loaded)) {
        failure = {Failure::What::Format, 0, path};
        return false;
    }
    ReplaceSettings(loaded);
    SetModifiedFlag(false);
    pathName = path;
    return true;
}

bool CPomuronDoc::OnSaveDocument(const std::string& path, Failure& failure) {
    if (PlaybackJob* job = GetCurrentJob())
        job->StopPlayback();
    failure = WriteDocumentFile(path, settings);
    if (failure)
        return false;
    SetModifiedFlag(false);
    pathName = path;
    return true;
}

void CPomuronDoc::OnCloseDocument() {
    WaitForJobs();
}

PlaybackJob* CPomuronDoc::GetCurrentJob() const {
    // Only this thread stores the slot, and only jobs go into it.
    return static_cast<PlaybackJob*>(const_cast<void*>(currentJob.load()));
}

bool CPomuronDoc::SettingsChanged() const {
    PlaybackJob* job = GetCurrentJob();
    return job == nullptr || !job->SameSettings(settings);
}

bool CPomuronDoc::StartJobIfChanged(bool playWhenRendered) {
    if (SettingsChanged())
        StartJob(playWhenRendered);
    return textValid;
}

void CPomuronDoc::StartJob(bool playWhenRendered) {
    auto* job = new PlaybackJob;
    job->Attach(&currentJob, &jobCount, &jobLock);
    job->SetPlayWhenRendered(playWhenRendered);
    // Chosen here rather than by the worker, so that the window knows the seed of what it plays.
    const std::uint32_t seed = seedOverride  ? *seedOverride
                               : nextJobSeed ? *nextJobSeed
                                             : SeedOrNow(std::nullopt);
    nextJobSeed.reset();
    job->SetSeed(seed);
    currentJobSeed = seed;
    // From here every older job is no longer current.
    currentJob.store(job);
    job->SetSettings(settings);
    {
        // Without a time limit: the count must balance with the thread's own count-out.
        std::lock_guard<std::mutex> guard(jobLock);
        ++jobCount;
    }
    if (!LaunchJobThread(job)) {
        // The job will never run: take it back, count and all, so that WaitForJobs can return.
        {
            std::lock_guard<std::mutex> guard(jobLock);
            --jobCount;
        }
        currentJob.store(nullptr);
        delete job;
    }
}

bool CPomuronDoc::LaunchJobThread(PlaybackJob* job) {
    try {
        std::thread(PlaybackJob::ThreadMain, job).detach();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CPomuronDoc::WaitForJobs() {
    // Every job leaves its loop at its next pass; one still rendering stops at its next sample.
    currentJob.store(nullptr);
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(jobLock);
            if (jobCount == 0)
                return;
        }
        std::this_thread::sleep_for(kJobPoll);
    }
}

int CPomuronDoc::JobThreadCount() const {
    std::lock_guard<std::mutex> guard(jobLock);
    return jobCount;
}
