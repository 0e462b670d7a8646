#include "document/PlaybackJob.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "document/RenderSettings.h"

namespace {

constexpr auto kIdlePass = std::chrono::milliseconds(100);

// A millisecond tick that wraps at 32 bits; only differences of it are used.
std::uint32_t TickMs() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(ms.count());
}

}  // namespace

PlaybackJob::PlaybackJob() {
    std::memset(&settings, 0, sizeof settings);
}

PlaybackJob::~PlaybackJob() {
    // Only this job's own sound: a newer job may have started one since, and that one stays.
    if (playing.load() != 0)
        SoundOutput::Instance().StopIfPlaying(soundToken.load());
}

void PlaybackJob::Attach(const std::atomic<const void*>* slot, int* count, std::mutex* countLock,
                         std::condition_variable* signal) {
    currentSlot = slot;
    jobCount = count;
    jobLock = countLock;
    jobSignal = signal;
}

bool PlaybackJob::IsCurrent() const {
    return currentSlot != nullptr && currentSlot->load() == static_cast<const void*>(this);
}

bool PlaybackJob::SameSettings(const SynthSettings& other) const {
    return ::SameSettings(other, settings);
}

void PlaybackJob::WakeIdleJobs() const {
    if (jobLock == nullptr || jobSignal == nullptr)
        return;
    // Taken once after the change: a loop that looked before it is waiting by now and is woken.
    { std::lock_guard<std::mutex> guard(*jobLock); }
    jobSignal->notify_all();
}

void PlaybackJob::IdleWait() {
    if (jobLock == nullptr || jobSignal == nullptr) {
        std::this_thread::sleep_for(kIdlePass);
        return;
    }
    std::unique_lock<std::mutex> guard(*jobLock);
    jobSignal->wait_for(guard, kIdlePass, [this] { return replayRequested.load() != 0 || !IsCurrent(); });
}

void PlaybackJob::StartPlayback(std::int64_t startFrame) {
    if (imageReady.load() == 0)
        return;
    // The output copies the samples, so this image may go away while its sound still plays.
    soundToken.store(
        SoundOutput::Instance().Play(wave.Image(), static_cast<std::size_t>(wave.ImageSize()), startFrame));
    playing.store(1);
}

void PlaybackJob::StopPlayback() {
    if (imageReady.load() == 0)
        return;
    SoundOutput::Instance().Stop();
    playing.store(0);
}

bool PlaybackJob::RenderSound() {
    RenderParams params = MakeRenderParams(settings, SeedOrNow(seed));
    params.ownJob = &identity;
    params.currentJob = currentSlot;
    params.progress = &progress;
    curves = std::make_unique<SoundCurves>();
    RenderOutcome outcome = ::RenderSound(params, wave, curves.get());
    renderStatus = outcome.status;
    bool complete = outcome.status == RenderStatus::Complete;
    if (complete)
        imageReady.store(1);
    renderFinished.store(true);
    return complete;
}

void PlaybackJob::HandOnImage() {
    if (imageReady.load() != 0 && curves && imageHandler)
        imageHandler(FinishedImage{number, wave, *curves, settings.text});
    curves.reset();
}

void PlaybackJob::Run() {
    if (RenderSound() && playWhenRendered.load() != 0) {
        StopPlayback();
        StartPlayback();
    }
    // Until the first replay there is no start to measure from: a play that followed the render
    // no longer counts as this job's once the loop has begun, so superseding the job leaves it on.
    std::optional<std::uint32_t> replayStart;
    // Tested first in every pass: a job cancelled while rendering leaves without a pause.
    while (IsCurrent()) {
        // Taken before it is served, so a request that comes in meanwhile is served next pass.
        if (replayRequested.exchange(0) != 0) {
            StopPlayback();
            StartPlayback(replayFrom.exchange(0));
            replayStart = TickMs();
        }
        if (!replayStart || TickMs() - *replayStart > static_cast<std::uint32_t>(settings.lengthMs))
            playing.store(0);
        // Once, after the play and after the pass that lets go of it: the picture holds back
        // neither the sound nor what superseding the job does to it.
        if (curves)
            HandOnImage();
        IdleWait();
    }
}

void PlaybackJob::ThreadMain(PlaybackJob* job) {
    job->Run();
    int* count = job->jobCount;
    std::mutex* countLock = job->jobLock;
    std::condition_variable* signal = job->jobSignal;
    // Gone before it counts out, sound stopped and image freed: what waits for the count finds
    // the job's clean-up done.
    delete job;
    if (countLock != nullptr && count != nullptr) {
        // Notified under the lock: once it is released the document may be gone.
        std::lock_guard<std::mutex> guard(*countLock);
        --*count;
        if (signal != nullptr)
            signal->notify_all();
    }
}
