#pragma once

#include "base/Failure.h"
#include "document/RenderRules.h"
#include "engine/RenderPipeline.h"

// A render that did not complete, as a failure (Sound, with the reason in English); none for a
// complete one.
Failure RenderFailure(const RenderOutcome& outcome);
