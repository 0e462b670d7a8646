#pragma once

#include "Failure.h"
#include "RenderPipeline.h"
#include "RenderRules.h"

// A render that did not complete, as a failure (Sound, with the reason in English); none for a
// complete one.
Failure RenderFailure(const RenderOutcome& outcome);
