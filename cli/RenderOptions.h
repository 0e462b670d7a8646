#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Failure.h"
#include "cli/CommandTable.h"
#include "engine/RenderPipeline.h"

// --seed N and --trace, for the commands that render a sound (render, plot), and the render they
// ask for.
namespace cli {

struct RenderOptions {
    std::optional<std::uint32_t> seed;
    bool traceOn = false;

    explicit RenderOptions(const Given& given) : seed(given.Seed()), traceOn(given.Has("--trace")) {}
    // The seed given, or the current time in seconds.
    std::uint32_t NoiseSeed() const;
};

// Renders params into wave (curves, when given, as RenderSound fills them), with the trace lines
// on standard error when traceOn. A Sound failure when the sound cannot be made; warning: a note
// for a sound that was made but is not what the text suggests.
Failure RenderWithTrace(const RenderParams& params, bool traceOn, WaveBuffer& wave, SoundCurves* curves,
                        std::string& warning);

}  // namespace cli
