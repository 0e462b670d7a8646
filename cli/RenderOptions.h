#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Failure.h"
#include "engine/RenderPipeline.h"

// --seed N and --trace, for the commands that render a sound (render, plot), and the render they
// ask for.
namespace cli {

class ArgList;

struct RenderOptions {
    std::optional<std::uint32_t> seed;
    bool traceOn = false;

    // Takes the current option when it is one of the two (taken true); a usage failure for a
    // missing or malformed value, or for --trace=value.
    Failure Take(ArgList& args, bool& taken);
    // The seed given, or the current time in seconds.
    std::uint32_t NoiseSeed() const;
};

// Renders params into wave (curves, when given, as RenderSound fills them), with the trace lines
// on standard error when traceOn. A Sound failure when the sound cannot be made; warning: a note
// for a sound that was made but is not what the text suggests.
Failure RenderWithTrace(const RenderParams& params, bool traceOn, WaveBuffer& wave, SoundCurves* curves,
                        std::string& warning);

}  // namespace cli
