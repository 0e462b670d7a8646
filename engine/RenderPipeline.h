#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/SoundCurves.h"
#include "engine/WaveBuffer.h"
#include "kana/KanaSequence.h"

// Everything one render needs, derived from a settings record by the document (engine/ never
// sees the record itself).
struct RenderParams {
    std::string text;               // CP932 bytes; read up to the first NUL
    double pitchFactor = 1.0;       // pitch / 50.0
    double intonationFactor = 1.0;  // intonation / 50.0
    double lengthSeconds = 0.0;     // lengthMs * 0.001
    int rateIndex = 2;
    int bytesPerSample = 2;     // bitsIndex + 1
    double volumeFactor = 1.0;  // volume * 0.01
    std::uint32_t seed = 0;
    // Cancellation watch (see JobWatch in RenderLoop.h); both null for a render that is never cancelled.
    const void* const* ownJob = nullptr;
    const std::atomic<const void*>* currentJob = nullptr;
    std::atomic<int>* progress = nullptr;  // percentage, written by the render thread
};

// Runs the four readers over the sequence, in the render's order. False when the reading machine
// rejected the text part-way: each curve is then drawn up to the same kana and silent after it.
bool DrawCurves(KanaSequence& sequence, double pitchFactor, double intonationFactor, SoundCurves& curves);
// Two of the four alone, exactly as DrawCurves draws them, each into a freshly constructed curve
// of kCurvePoints points: for questions about the sound that need no render.
bool DrawAmplitudeCurve(KanaSequence& sequence, TimeCurve& amplitude);
bool DrawPitchCurve(KanaSequence& sequence, double pitchFactor, double intonationFactor, TimeCurve& pitch);

// Limits on sounds that only a document file can ask for; the controls stay far below.
inline constexpr double kMaxRenderSeconds = 600.0;

enum class RenderStatus { Complete, EmptyText, NotDecodable, Refused, Cancelled };

struct RenderOutcome {
    RenderStatus status;
    std::string reason;  // for Refused: a one-line reason
    // The reading machine read the text to its end. False when it stopped part-way (ーか): the
    // sound is then silent from that kana on. Also false when no curve was drawn.
    bool readWhole = false;
};

// Decodes the text, draws the four curves and renders them into wave. Complete means the image
// is whole and may be played or saved. For EmptyText, NotDecodable and Refused the buffer is left
// untouched and nothing is allocated for the sound; Cancelled leaves a partly filled image.
// A text that decodes but that the reading machine rejects part-way still completes: the sound
// of the part that was read, then silence to the full length.
// curves, when given, must be freshly constructed; after Complete (or Cancelled) it holds the four
// curves that the samples were made from, the amplitude normalised to the volume as rendered.
RenderOutcome RenderSound(const RenderParams& params, WaveBuffer& wave, SoundCurves* curves = nullptr);
