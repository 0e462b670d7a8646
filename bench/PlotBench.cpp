// pomuron-plot-bench: building the plot model of the longest sound (600 s, 26 million samples),
// as the window does off its own thread once per image, and the per-paint queries on it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/RenderPipeline.h"
#include "engine/WaveBuffer.h"
#include "platform/Cp932.h"
#include "plot/PlotModel.h"

namespace {

struct LongSound {
    WaveBuffer wave;
    SoundCurves curves;
    std::string text;
};

// Rendered once: 600 s at 44100 Hz, 16-bit, of ten kana with every kind of stretch.
const LongSound& Sound() {
    static const std::unique_ptr<LongSound> sound = [] {
        auto s = std::make_unique<LongSound>();
        if (Failure failure = Utf8ToCp932("ぴゅーんどかっしゃあん", s->text)) {
            std::fprintf(stderr, "pomuron-plot-bench: %s\n", Describe(failure).c_str());
            std::exit(1);
        }
        RenderParams params;
        params.text = s->text;
        params.lengthSeconds = kMaxRenderSeconds;
        params.seed = 1;
        if (RenderSound(params, s->wave, &s->curves).status != RenderStatus::Complete) {
            std::fprintf(stderr, "pomuron-plot-bench: the render did not complete\n");
            std::exit(1);
        }
        return s;
    }();
    return *sound;
}

void BuildModel(benchmark::State& state) {
    const LongSound& sound = Sound();
    for (auto _ : state) {
        PlotModel model = MakePlotModel(sound.wave, sound.curves, sound.text);
        benchmark::DoNotOptimize(model.SampleCount());
    }
    state.counters["samples"] = sound.wave.SampleCount();
}
BENCHMARK(BuildModel)->Unit(benchmark::kMillisecond);

// What one paint of a 1600-pixel-wide panel asks of the model.
void PaintQueries(benchmark::State& state) {
    const LongSound& sound = Sound();
    const PlotModel model = MakePlotModel(sound.wave, sound.curves, sound.text);
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.Columns(1600).data());
        benchmark::DoNotOptimize(model.AmplitudeColumns(1600).data());
        benchmark::DoNotOptimize(model.PitchColumns(1600).data());
    }
}
BENCHMARK(PaintQueries)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
