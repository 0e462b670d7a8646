#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "document/SynthSettings.h"
#include "engine/RenderPipeline.h"
#include "engine/WaveBuffer.h"
#include "platform/SoundOutput.h"
#include "plot/PlotModel.h"

// One render of a settings copy and its playback, on a worker thread of its own. The document
// creates the job on the window's thread, makes it current and starts its thread; the thread
// renders, then idles while the job is current, serving replay and stop, and finally counts
// itself out of the document and deletes the job. A job is never reused.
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
//   plotReady        written once by the worker when the plot is built, read by the window
//   soundToken       written by the worker when it plays, read by the destructor
// The settings copy, the seed and the three document pointers are written before the thread
// starts and only read afterwards; the image is written by the worker before imageReady is set,
// the plot before plotReady.
class PlaybackJob {
public:
    PlaybackJob();
    ~PlaybackJob();
    PlaybackJob(const PlaybackJob&) = delete;
    PlaybackJob& operator=(const PlaybackJob&) = delete;

    void Attach(const std::atomic<const void*>* currentSlot, int* jobCount, std::mutex* jobLock);
    void SetPlayWhenRendered(bool flag) { playWhenRendered.store(flag ? 1 : 0); }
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
    }
    bool IsImageReady() const { return imageReady.load() != 0; }
    int GetProgress() const { return progress.load(); }
    // The render has ended, with or without an image.
    bool HasFinishedRender() const { return renderFinished.load(); }
    bool IsPlaying() const { return playing.load() != 0; }
    const SynthSettings& Settings() const { return settings; }
    // Read the image only once IsImageReady() is true.
    const WaveBuffer& Wave() const { return wave; }
    // The picture of the image, built on the worker right after the render (and its automatic
    // play); null until then, and for a render without an image. Shared: it may outlive the job.
    std::shared_ptr<const PlotModel> Plot() const { return plotReady.load() ? plot : nullptr; }
    // The sound output's token of this job's last play; 0 before it.
    SoundOutput::Token SoundToken() const { return soundToken.load(); }
    // How the render ended; valid once HasFinishedRender() is true.
    RenderStatus GetRenderStatus() const { return renderStatus; }

    bool RenderSound();
    // The plot of a complete image; after RenderSound, on the job's thread.
    void BuildPlot();
    // The job loop, on the job's thread: render, play when asked, idle while current.
    void Run();

    // The thread procedure: Run, count out of the document, delete the job.
    static void ThreadMain(PlaybackJob* job);

private:
    SynthSettings settings;
    WaveBuffer wave;
    const std::atomic<const void*>* currentSlot = nullptr;
    const void* identity = this;
    int* jobCount = nullptr;
    std::mutex* jobLock = nullptr;
    std::atomic<int> progress{0};
    std::atomic<int> imageReady{0};
    std::atomic<int> playing{0};
    std::atomic<int> playWhenRendered{0};
    std::atomic<int> replayRequested{0};
    std::atomic<std::int64_t> replayFrom{0};
    std::atomic<bool> plotReady{false};
    std::shared_ptr<const PlotModel> plot;
    std::unique_ptr<SoundCurves> curves;  // kept from the render until the plot is built
    std::atomic<bool> renderFinished{false};
    std::atomic<SoundOutput::Token> soundToken{0};
    RenderStatus renderStatus = RenderStatus::Cancelled;
    std::optional<std::uint32_t> seed;
};
