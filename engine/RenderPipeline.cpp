/*
 * Takes a request from text to finished samples, with each stage returning its own status as soon
 * as it fails. RenderSound checks the text and the limits first, then decodes, draws the curves,
 * sets up the image and runs the sample loop. The curves do not depend on the length or the sample
 * format, so the single-curve functions can answer questions about a sound with no WaveBuffer at
 * all.
 */
#include "engine/RenderPipeline.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "base/Trace.h"
#include "engine/RenderLoop.h"
#include "kana/AmplitudeReader.h"
#include "kana/KanaDecoder.h"
#include "kana/OnsetReader.h"
#include "kana/PitchReader.h"
#include "kana/TimeCurve.h"
#include "kana/WaveformReader.h"

namespace {

std::string Seconds(double s) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}

// Sounds that no control can ask for, refused before anything is allocated.
bool Refuse(const RenderParams& params, std::string& reason) {
    if (params.bytesPerSample != 1 && params.bytesPerSample != 2) {
        reason = "unsupported sample width of " + std::to_string(params.bytesPerSample) +
                 " bytes (only 8 or 16 bits)";
        return true;
    }
    // Written as a negated >= so that NaN, which fails the comparison, is refused here too. A
    // length of 0 passes and gives an image with a header and no samples.
    if (!(params.lengthSeconds >= 0.0)) {
        reason = "the length " + Seconds(params.lengthSeconds) + " s is negative";
        return true;
    }
    // Infinity ends here; exactly 600 s passes. At 44100 Hz and 16 bits that is 26460000 samples,
    // or 52920000 bytes, well inside the int sizes of WaveBuffer.
    if (params.lengthSeconds > kMaxRenderSeconds) {
        reason = "the length " + Seconds(params.lengthSeconds) + " s is over the limit of " +
                 Seconds(kMaxRenderSeconds) + " s";
        return true;
    }
    return false;
}

}  // namespace

bool DrawCurves(KanaSequence& sequence, double pitchFactor, double intonationFactor, SoundCurves& curves) {
    // All four walk the same machine over the same codes, so they accept or reject alike.
    bool accepted = AmplitudeReader().Run(sequence, curves.amplitude);
    WaveformReader().Run(sequence, curves.waveform);
    OnsetReader().Run(sequence, curves.onset);
    DrawPitchCurve(sequence, pitchFactor, intonationFactor, curves.pitch);
    return accepted;
}

bool DrawAmplitudeCurve(KanaSequence& sequence, TimeCurve& amplitude) {
    return AmplitudeReader().Run(sequence, amplitude);
}

bool DrawPitchCurve(KanaSequence& sequence, double pitchFactor, double intonationFactor, TimeCurve& pitch) {
    PitchReader pitchReader;
    pitchReader.SetPitchFactor(pitchFactor);
    pitchReader.SetIntonationFactor(intonationFactor);
    return pitchReader.Run(sequence, pitch);
}

RenderOutcome RenderSound(const RenderParams& params, WaveBuffer& wave, SoundCurves* curvesOut) {
    trace::FlushAtEnd flush;
    // Going through c_str() makes a text that starts with a NUL count as empty, whatever its
    // size().
    const char* text = params.text.c_str();
    if (text[0] == '\0')
        return {RenderStatus::EmptyText, {}};
    std::string reason;
    if (Refuse(params, reason))
        return {RenderStatus::Refused, reason};

    std::unique_ptr<KanaSequence> sequence = KanaDecoder().Decode(text);
    if (!sequence)
        return {RenderStatus::NotDecodable, {}};

    // Filled only when the caller passes no curves, so a second set of four 10000-point curves is
    // not built needlessly. It must stay in scope until Render returns, because curves may refer
    // to it.
    std::optional<SoundCurves> own;
    SoundCurves& curves = curvesOut ? *curvesOut : own.emplace();
    // A rejection part-way leaves the rest of the sound silent; it still renders.
    const bool readWhole = DrawCurves(*sequence, params.pitchFactor, params.intonationFactor, curves);

    // The previous sound is dropped only here, once the text has decoded and the curves are drawn.
    wave.Reset();
    wave.Configure(params.lengthSeconds, params.rateIndex, params.bytesPerSample, params.volumeFactor);
    if (wave.CreateImage() != 1)
        return {RenderStatus::Refused, "not enough memory for the sound", readWhole};

    const JobWatch watch{params.ownJob, params.currentJob};
    if (Render(wave, curves, watch, params.progress, params.seed) != 1)
        return {RenderStatus::Cancelled, {}, readWhole};
    return {RenderStatus::Complete, {}, readWhole};
}
