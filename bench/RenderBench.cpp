#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>

#include "document/RenderSettings.h"
#include "document/SettingsModel.h"
#include "engine/RenderPipeline.h"
#include "platform/Cp932.h"

namespace {

constexpr const char* kForty =
    "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらり";

// A new document with the text typed in, at a per-kana length scale (50: 250 ms a kana) or, when
// lengthMs is given, at that total length as a document file may hold it.
class BenchSettings : public SettingsModel {
public:
    BenchSettings(const char* utf8, int lengthScale, int bitsIndex, int rateIndex, int lengthMs) {
        ResetToNew();
        std::string text;
        if (Failure failure = Utf8ToCp932(utf8, text)) {
            std::fprintf(stderr, "pomuron-bench: %s\n", Describe(failure).c_str());
            std::exit(1);
        }
        SetText(text.c_str());
        SetLengthScale(lengthScale);
        SetBitsIndex(bitsIndex);
        SetRateIndex(rateIndex);
        if (lengthMs > 0)
            settings.lengthMs = lengthMs;
    }
};

// One whole render per iteration, as a playback job makes it: curves, readers, image, samples.
void RenderText(benchmark::State& state, const char* utf8, int lengthScale, int bitsIndex, int rateIndex,
                int lengthMs) {
    BenchSettings settings(utf8, lengthScale, bitsIndex, rateIndex, lengthMs);
    RenderParams params = MakeRenderParams(settings.Settings(), 1);
    std::int64_t samples = 0;
    for (auto _ : state) {
        WaveBuffer wave;  // a new image each time, as each of the window's jobs makes one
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

struct BenchCase {
    const char* name;
    const char* text;
    int lengthScale, lengthMs;
};

const BenchCase kCases[] = {
    {"1kana", "か", 50, 0},
    {"5kana", "あかさたな", 50, 0},
    {"vowels_ramps", "あいうえおなまやらわ", 50, 0},
    {"sine", "ぱぴぷぺぽ", 50, 0},
    {"sine_18s", "ぱぴぷぺぽ", 50, 18000},
    {"noise", "さざしゃじゃだ", 50, 0},
    {"40kana", kForty, 50, 0},
    {"mixed40_18s", kForty, 100, 0},
    // Long sounds stay linear: the same per-sample time at ten times the length.
    {"mixed40_60s", kForty, 50, 60000},
    {"mixed40_600s", kForty, 50, 600000},
};

const bool kRegistered = [] {
    for (const BenchCase& c : kCases) {
        for (auto [format, bits, rate] :
             {std::tuple{"44100Hz16bit", 1, 2}, std::tuple{"11025Hz8bit", 0, 0}}) {
            std::string name = std::string("RenderSound/") + c.name + "/" + format;
            benchmark::RegisterBenchmark(name.c_str(), RenderText, c.text, c.lengthScale, bits, rate,
                                         c.lengthMs)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
