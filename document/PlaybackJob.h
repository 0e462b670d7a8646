#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "document/SynthSettings.h"
#include "engine/RenderPipeline.h"
#include "engine/WaveBuffer.h"
#include "platform/SoundOutput.h"

// A job's whole image, handed on once from its thread to whoever asked (the window draws it):
// the image, the four curves its samples were made from and the text. Valid only during the call.
struct FinishedImage {
    std::uint64_t jobNumber;
    const WaveBuffer& wave;
    const SoundCurves& curves;
    const char* cp932Text;
};
// Called on the job's thread, after the play that follows the render; what it builds there keeps
// the window's thread free, also for the longest sound.
using ImageHandler = std::function<void(const FinishedImage&)>;

// One render of a settings copy and its playback, on a worker thread of its own. The document
// creates the job on the window's thread, makes it current and starts its thread; the thread
// renders, then idles while the job is current, serving replay and stop, and finally deletes the
// job and counts itself out of the document. A job is never reused.
//
// The idle loop waits on the document's jobSignal under its jobLock, at most 100 ms a pass: a
// replay request and a newer job (or none) wake it at once. The document changes currentSlot
// under the lock, a replay request is stored before the lock is taken, and both notify after,
// so no wake-up falls between a job's look and its wait.
//
// Shared words (no lock; each read and written whole):
//   *currentSlot     written by the window's thread (document), read here before every sample
//                    and on every idle pass
//   progress         written by the worker (render loop), read by the window's timer
//   imageReady       written once by the worker when the image is whole, read by the window
//   renderFinished   written once by the worker when the render has ended, read by the window
//   playing          written by both threads (StartPlayback, StopPlayback, the idle loop)
//   replayRequested  set by the window's thread, taken by the worker
//   replayFrom       written by the window's thread before replayRequested, read by the worker
//   soundToken       written by the worker when it plays, read by the destructor
// The settings copy, the seed, the number, the image handler and the four document pointers are
// written before the thread starts and only read afterwards; the image is written by the worker
// before imageReady is set.
class PlaybackJob {
public:
    PlaybackJob();
    ~PlaybackJob();
    PlaybackJob(const PlaybackJob&) = delete;
    PlaybackJob& operator=(const PlaybackJob&) = delete;

    // jobSignal: what the idle loops and the document wait on, with jobLock; notified when a
    // job is superseded, a replay is asked for and a job thread has counted itself out.
    void Attach(const std::atomic<const void*>* currentSlot, int* jobCount, std::mutex* jobLock,
                std::condition_variable* jobSignal);
    void SetPlayWhenRendered(bool flag) { playWhenRendered.store(flag ? 1 : 0); }
    // Who is handed the whole image; none: nobody.
    void SetImageHandler(ImageHandler handler) { imageHandler = std::move(handler); }
    // The job's number in its document, a new one for every job (unlike its address, which a
    // later job may reuse); 0 unless set.
    void SetNumber(std::uint64_t n) { number = n; }
    std::uint64_t Number() const { return number; }
    // The job's own copy of the document's record, taken before the thread starts.
    void SetSettings(const SynthSettings& s) { settings = s; }
    // The render's random seed; without one, the current time in whole seconds when it starts.
    void SetSeed(std::optional<std::uint32_t> fixedSeed) { seed = fixedSeed; }

    bool IsCurrent() const;
    bool SameSettings(const SynthSettings& other) const;
    // Plays the image when it is ready (and does nothing otherwise), from startFrame on.
    void StartPlayback(std::int64_t startFrame = 0);
    // With an image: silences whatever the program plays. Without one: nothing.
    void StopPlayback();
    void RequestReplay() { RequestReplayFrom(0); }
    // A replay that starts at this sample of the image.
    void RequestReplayFrom(std::int64_t frame) {
        replayFrom.store(frame);
        replayRequested.store(1);
        WakeIdleJobs();
    }
    bool IsImageReady() const { return imageReady.load() != 0; }
    int GetProgress() const { return progress.load(); }
    // The render has ended, with or without an image.
    bool HasFinishedRender() const { return renderFinished.load(); }
    bool IsPlaying() const { return playing.load() != 0; }
    const SynthSettings& Settings() const { return settings; }
    // Read the image only once IsImageReady() is true.
    const WaveBuffer& Wave() const { return wave; }
    // The sound output's token of this job's last play; 0 before it.
    SoundOutput::Token SoundToken() const { return soundToken.load(); }
    // How the render ended; valid once HasFinishedRender() is true.
    RenderStatus GetRenderStatus() const { return renderStatus; }

    bool RenderSound();
    // Hands a complete image to the image handler, once; after RenderSound, on the job's thread.
    void HandOnImage();
    // The job loop, on the job's thread: render, play when asked, idle while current.
    void Run();

    // The thread procedure: Run, delete the job, count out of the document and say so.
    static void ThreadMain(PlaybackJob* job);

private:
    // One idle pass's wait: 100 ms, or less when a replay is asked for or the job is superseded.
    void IdleWait();
    void WakeIdleJobs() const;

    SynthSettings settings;
    WaveBuffer wave;
    const std::atomic<const void*>* currentSlot = nullptr;
    const void* identity = this;
    int* jobCount = nullptr;
    std::mutex* jobLock = nullptr;
    std::condition_variable* jobSignal = nullptr;
    std::atomic<int> progress{0};
    std::atomic<int> imageReady{0};
    std::atomic<int> playing{0};
    std::atomic<int> playWhenRendered{0};
    std::atomic<int> replayRequested{0};
    std::atomic<std::int64_t> replayFrom{0};
    ImageHandler imageHandler;
    std::uint64_t number = 0;
    std::unique_ptr<SoundCurves> curves;  // kept from the render until the image is handed on
    std::atomic<bool> renderFinished{false};
    std::atomic<SoundOutput::Token> soundToken{0};
    RenderStatus renderStatus = RenderStatus::Cancelled;
    std::optional<std::uint32_t> seed;
};
