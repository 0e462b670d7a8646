#pragma once

#include <cstdint>

#include "RenderPipeline.h"
#include "SynthSettings.h"

// The synthesis parameters that a settings record stands for.
RenderParams MakeRenderParams(const SynthSettings& settings, std::uint32_t seed);
