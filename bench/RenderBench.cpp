#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Cp932.h"
#include "RenderPipeline.h"
#include "RenderSettings.h"
#include "SettingsModel.h"

namespace {

// A new document with the text typed in: 16-bit, 44100 Hz, 250 ms a kana.
class BenchSettings : public SettingsModel {
public:
    explicit BenchSettings(const char* utf8) {
        ResetToNew();
        TextResult text = Utf8ToCp932(utf8);
        if (!text.ok) {
            std::fprintf(stderr, "pomuron-bench: %s\n", text.error.c_str());
            std::exit(1);
        }
        SetText(text.text.c_str());
        SetLengthScale(GetLengthScale());
    }
};

// One whole render per iteration, as a playback job makes it: curves, readers, image, samples.
void RenderText(benchmark::State& state, const char* utf8) {
    BenchSettings settings(utf8);
    RenderParams params = MakeRenderParams(settings.Settings(), 1);
    std::int64_t samples = 0;
    for (auto _ : state) {
        WaveBuffer wave;
        RenderOutcome outcome = RenderSound(params, wave);
        if (outcome.status != RenderStatus::Complete) {
            state.SkipWithError("the render did not complete");
            break;
        }
        samples += wave.SampleCount();
        benchmark::DoNotOptimize(wave.Image());
    }
    state.counters["samples_per_second"] =
        benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsRate);
}

void OneKana(benchmark::State& state) {
    RenderText(state, "か");
}
void FiveKana(benchmark::State& state) {
    RenderText(state, "あかさたな");
}
void FortyKana(benchmark::State& state) {
    RenderText(state, "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらり");
}

}  // namespace

BENCHMARK(OneKana)->Name("RenderSound/1kana/44100Hz16bit")->Unit(benchmark::kMillisecond);
BENCHMARK(FiveKana)->Name("RenderSound/5kana/44100Hz16bit")->Unit(benchmark::kMillisecond);
BENCHMARK(FortyKana)->Name("RenderSound/40kana/44100Hz16bit")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
