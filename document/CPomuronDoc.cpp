#include "document/CPomuronDoc.h"

#include <algorithm>
#include <system_error>

#include "document/DocumentFile.h"
#include "document/RenderSettings.h"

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
    textValid = 0;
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
    return textValid != 0;
}

void CPomuronDoc::StartJob(bool playWhenRendered) {
    JoinEndedThreads();
    auto* job = new PlaybackJob;
    job->Attach(&currentJob, &jobCount, &jobLock, &jobSignal);
    job->SetPlayWhenRendered(playWhenRendered);
    job->SetImageHandler(imageHandler);
    job->SetNumber(++jobNumber);
    // Chosen here rather than by the worker, so that the window knows the seed of what it plays.
    const std::uint32_t seed = seedOverride  ? *seedOverride
                               : nextJobSeed ? *nextJobSeed
                                             : SeedOrNow(std::nullopt);
    nextJobSeed.reset();
    job->SetSeed(seed);
    currentJobSeed = seed;
    job->SetSettings(settings);
    {
        // Without a time limit: the count must balance with the thread's own count-out.
        std::lock_guard<std::mutex> guard(jobLock);
        // From here every older job is no longer current; an idle one leaves at once.
        currentJob.store(job);
        ++jobCount;
    }
    jobSignal.notify_all();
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
        jobThreads.emplace_back([this, job] {
            PlaybackJob::ThreadMain(job);
            std::lock_guard<std::mutex> guard(jobLock);
            endedThreads.push_back(std::this_thread::get_id());
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CPomuronDoc::JoinEndedThreads() {
    std::vector<std::thread::id> ended;
    {
        std::lock_guard<std::mutex> guard(jobLock);
        ended.swap(endedThreads);
    }
    for (const std::thread::id id : ended) {
        auto it = std::find_if(jobThreads.begin(), jobThreads.end(),
                               [id](const std::thread& t) { return t.get_id() == id; });
        if (it != jobThreads.end()) {
            it->join();  // at most the few instructions after its last word
            jobThreads.erase(it);
        }
    }
}

bool CPomuronDoc::WaitForJobThreads(int atMost, std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> guard(jobLock);
    return jobSignal.wait_for(guard, limit, [&] { return jobCount <= atMost; });
}

void CPomuronDoc::WaitForJobs() {
    {
        // Every idle job leaves its loop at once; one still rendering stops at its next sample.
        std::unique_lock<std::mutex> guard(jobLock);
        currentJob.store(nullptr);
        jobSignal.notify_all();
        jobSignal.wait(guard, [&] { return jobCount == 0; });
    }
    // Every thread has counted out, so each ends within a few instructions.
    for (std::thread& t : jobThreads)
        t.join();
    jobThreads.clear();
    std::lock_guard<std::mutex> guard(jobLock);
    endedThreads.clear();
}

int CPomuronDoc::JobThreadCount() const {
    std::lock_guard<std::mutex> guard(jobLock);
    return jobCount;
}
