#pragma once

#include <cstdint>
#include <optional>

#include "document/SynthSettings.h"
#include "engine/RenderPipeline.h"

// The seed given, or else the current time in whole seconds: every render without a fixed seed
// sounds a little different.
std::uint32_t SeedOrNow(const std::optional<std::uint32_t>& seed);

// The synthesis parameters that a settings record stands for.
RenderParams MakeRenderParams(const SynthSettings& settings, std::uint32_t seed);
