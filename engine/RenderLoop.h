#pragma once

#include <atomic>
#include <cstdint>

struct SoundCurves;
class WaveBuffer;

// The cancellation watch of a render: it stops as soon as *currentJob no longer equals *ownJob.
// Either pointer null switches it off. The job writes *ownJob once, before the render; the
// document's thread writes *currentJob; the render thread only reads both.
struct JobWatch {
    const void* const* ownJob = nullptr;
    const std::atomic<const void*>* currentJob = nullptr;
};

// The sample loop: renders the four curves into the samples of an image that Configure and
// CreateImage have made, with a fresh oscillator seeded with seed. Normalises the amplitude
// curve to the image's volume factor and changes no other curve. Stores the percentage 0..99
// in *progress when given (render thread writes, any thread reads). 1 when every sample was
// written, 0 when cancelled (the image then stays partly filled).
int Render(WaveBuffer& wave, SoundCurves& curves, const JobWatch& watch, std::atomic<int>* progress,
           std::uint32_t seed);
