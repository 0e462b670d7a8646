// Any bytes as a .pmr file, loaded and then rendered as the window would. The length is capped so
// that each run stays fast; every other value reaches the engine as the file holds it.
#include <algorithm>
#include <cstdint>

#include "DocumentFile.h"
#include "RenderSettings.h"
#include "SettingsModel.h"

namespace {

class LoadedModel : public SettingsModel {
public:
    explicit LoadedModel(const SynthSettings& loaded) { ReplaceSettings(loaded); }
};

constexpr int kMaxFuzzLengthMs = 250;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SynthSettings loaded = NewDocumentSettings();
    if (!LoadDocument(data, size, loaded))
        return 0;
    LoadedModel model(loaded);
    // The view's refresh after opening: decode, then re-derive the length from the kana count.
    if (model.GetText()[0] != '\0')
        model.DecodeText();
    if (model.GetLengthMs() > 0)
        model.SetLengthMs(model.GetLengthMs());
    SynthSettings settings = model.Settings();
    settings.lengthMs = std::min(settings.lengthMs, kMaxFuzzLengthMs);
    WaveBuffer wave;
    RenderOutcome outcome = RenderSound(MakeRenderParams(settings, 1), wave);
    if (outcome.status == RenderStatus::Complete &&
        wave.ImageSize() != 44 + static_cast<long long>(wave.SampleCount()) * wave.BytesPerSample())
        __builtin_trap();
    return 0;
}
