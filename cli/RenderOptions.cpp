#include "cli/RenderOptions.h"

#include <cstdio>

#include "base/Trace.h"
#include "cli/CliSupport.h"
#include "document/RenderSettings.h"

namespace cli {

namespace {

// Trace lines go to standard error while alive, so that -o - keeps standard output for the sound.
class TraceToStandardError {
public:
    explicit TraceToStandardError(bool on) : active(on) {
        if (active)
            trace::SetOutput(stderr);
    }
    ~TraceToStandardError() {
        if (active)
            trace::SetOutput(nullptr);
    }
    TraceToStandardError(const TraceToStandardError&) = delete;
    TraceToStandardError& operator=(const TraceToStandardError&) = delete;

private:
    bool active;
};

}  // namespace

std::uint32_t RenderOptions::NoiseSeed() const {
    return SeedOrNow(seed);
}

Failure RenderWithTrace(const RenderParams& params, bool traceOn, WaveBuffer& wave, SoundCurves* curves,
                        std::string& warning) {
    RenderOutcome outcome{RenderStatus::Cancelled, {}};
    {
        TraceToStandardError tracing(traceOn);
        outcome = RenderSound(params, wave, curves);
        trace::Flush();
    }
    if (Failure failure = RenderFailure(outcome))
        return failure;
    // The reading machine stopped before the end of the text (ーか): the readers then drew only up
    // to that kana and the rest of the sound is silent.
    if (!outcome.readWhole)
        warning =
            "warning: the text cannot be read to its end as a sound word (ー at the start or after っ); "
            "the sound is silent from there on";
    return {};
}

}  // namespace cli
