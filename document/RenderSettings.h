#pragma once

#include <cstdint>

#include "Failure.h"
#include "RenderPipeline.h"
#include "SynthSettings.h"

// The synthesis parameters that a settings record stands for.
RenderParams MakeRenderParams(const SynthSettings& settings, std::uint32_t seed);

// A render that did not complete, as a failure (Sound, with the reason in English); none for a
// complete one.
Failure RenderFailure(const RenderOutcome& outcome);
