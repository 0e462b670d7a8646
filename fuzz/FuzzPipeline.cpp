// Any bytes as a .pmr file, loaded and then rendered as the window would. The length is capped so
// that each run stays fast; every other value reaches the engine as the file holds it.
#include <algorithm>
#include <cstdint>

#include "document/DocumentFile.h"
#include "document/RenderSettings.h"
#include "document/SettingsModel.h"

namespace {

constexpr int kMaxFuzzLengthMs = 250;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SynthSettings loaded = NewDocumentSettings();
    if (!LoadDocument(data, size, loaded))
        return 0;
    SettingsModel model;
    model.OpenRecord(loaded);
    SynthSettings settings = model.Settings();
    settings.lengthMs = std::min(settings.lengthMs, kMaxFuzzLengthMs);
    WaveBuffer wave;
    RenderOutcome outcome = RenderSound(MakeRenderParams(settings, 1), wave);
    if (outcome.status == RenderStatus::Complete &&
        wave.ImageSize() != 44 + static_cast<long long>(wave.SampleCount()) * wave.BytesPerSample())
        __builtin_trap();
    return 0;
}
