#include "plot/PlotModel.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <type_traits>

#include "engine/SoundCurves.h"
#include "engine/WaveBuffer.h"
#include "kana/TimeCurve.h"

namespace {

// Enough entries that a column of any window is many entries wide, few enough that a query
// stays well under a millisecond.
constexpr std::int64_t kMaxBlocks = 1 << 16;

template <int Bytes>
int SampleAt(const std::uint8_t* data, std::int64_t i) {
    if constexpr (Bytes == 1) {
        return static_cast<int>(data[i]) - 127;
    } else {
        const std::uint8_t* at = data + 2 * i;
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
    }
}

// Samples as stored (8-bit unsigned, 16-bit signed), so that lanes of them compare as vectors.
template <int Bytes>
using Stored = std::conditional_t<Bytes == 1, std::uint8_t, std::int16_t>;

template <int Bytes>
Stored<Bytes> StoredAt(const std::uint8_t* data, std::int64_t i) {
    if constexpr (Bytes == 1) {
        return data[i];
    } else if constexpr (std::endian::native == std::endian::little) {
        std::int16_t v;
        std::memcpy(&v, data + 2 * i, sizeof v);
        return v;
    } else {
        return static_cast<std::int16_t>(SampleAt<2>(data, i));
    }
}

template <int Bytes>
int FromStored(Stored<Bytes> v) {
    return Bytes == 1 ? static_cast<int>(v) - 127 : static_cast<int>(v);
}

// Lanes of a fixed count, each keeping the lowest and highest of every kLanes-th sample: a loop
// of fixed length over them is made into vector code, many samples an instruction.
constexpr int kLanes = 16;

template <int Bytes>
void Summarise(const std::uint8_t* data, std::int64_t count, std::int64_t block,
               std::vector<std::int16_t>& lows, std::vector<std::int16_t>& highs) {
    using T = Stored<Bytes>;
    const std::int64_t blocks = static_cast<std::int64_t>(lows.size());
    for (std::int64_t b = 0; b < blocks; ++b) {
        const std::int64_t from = b * block, to = std::min(count, from + block);
        T laneLow[kLanes], laneHigh[kLanes];
        std::fill(std::begin(laneLow), std::end(laneLow), std::numeric_limits<T>::max());
        std::fill(std::begin(laneHigh), std::end(laneHigh), std::numeric_limits<T>::min());
        std::int64_t i = from;
        for (; i + kLanes <= to; i += kLanes) {
            // Copied out first: the lanes are then seen to be apart from the image.
            T v[kLanes];
            if constexpr (Bytes == 1 || std::endian::native == std::endian::little) {
                std::memcpy(v, data + Bytes * i, sizeof v);
            } else {
                for (int k = 0; k < kLanes; ++k)
                    v[k] = StoredAt<Bytes>(data, i + k);
            }
            for (int k = 0; k < kLanes; ++k) {
                laneLow[k] = std::min(laneLow[k], v[k]);
                laneHigh[k] = std::max(laneHigh[k], v[k]);
            }
        }
        T low = std::numeric_limits<T>::max(), high = std::numeric_limits<T>::min();
        for (int k = 0; k < kLanes; ++k) {
            low = std::min(low, laneLow[k]);
            high = std::max(high, laneHigh[k]);
        }
        for (; i < to; ++i) {
            const T v = StoredAt<Bytes>(data, i);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        lows[static_cast<std::size_t>(b)] = static_cast<std::int16_t>(FromStored<Bytes>(low));
        highs[static_cast<std::size_t>(b)] = static_cast<std::int16_t>(FromStored<Bytes>(high));
    }
}

// Entries go to the column that holds their first sample; a column inside one entry shows that
// entry. lowAt and highAt give entry b's range in steps of the stored samples.
template <class LowAt, class HighAt>
std::vector<WaveColumn> ColumnsOf(std::int64_t n, int width, std::int64_t block, float scale, LowAt lowAt,
                                  HighAt highAt) {
    std::vector<WaveColumn> columns(static_cast<std::size_t>(width));
    const std::int64_t w = width, blocks = (n + block - 1) / block;
    for (std::int64_t c = 0; c < w; ++c) {
        const std::int64_t b0 = c * n / w / block;
        // The last column also takes a last block shorter than the others.
        const std::int64_t b1 = c == w - 1 ? blocks : std::max(b0 + 1, (c + 1) * n / w / block);
        int low = INT_MAX, high = INT_MIN;
        for (std::int64_t b = b0; b < b1; ++b) {
            low = std::min(low, lowAt(b));
            high = std::max(high, highAt(b));
        }
        columns[static_cast<std::size_t>(c)] = {static_cast<float>(low) * scale,
                                                static_cast<float>(high) * scale};
    }
    return columns;
}

// A pitch curve's value that holds a pitch: positive and finite.
bool IsPitch(double hz) {
    return hz > 0.0 && std::isfinite(hz);
}

std::vector<double> PointsOf(const TimeCurve& curve) {
    return std::vector<double>(curve.Points(), curve.Points() + curve.Count());
}

// A curve's points at each column's middle.
std::vector<double> CurveColumns(const std::vector<double>& points, int width) {
    std::vector<double> values;
    if (points.empty() || width < 1)
        return values;
    values.resize(static_cast<std::size_t>(width));
    const double span = static_cast<double>(points.size() - 1);
    for (int c = 0; c < width; ++c) {
        const double t = (c + 0.5) / width;
        values[static_cast<std::size_t>(c)] = points[static_cast<std::size_t>(span * t)];
    }
    return values;
}

// Fixed decimals, whatever the process's locale (the window program sets the user's).
std::string Fixed(double value, int decimals) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

// 200 Hz, 2 kHz, 0.5 Hz: the shortest form of a 1-2-5 step.
std::string HzLabel(double hz) {
    const double shown = hz < 1000.0 ? hz : hz / 1000.0;
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, shown);
    return std::string(text, result.ptr) + (hz < 1000.0 ? " Hz" : " kHz");
}

}  // namespace

PlotModel::PlotModel(const SampleView& samples, double length, const TimeCurve& amplitude,
                     const TimeCurve& pitch, std::vector<KanaMark> marks)
    : sampleCount(samples.data ? std::max(samples.count, 0) : 0),
      sampleRate(samples.sampleRate),
      lengthSeconds(length),
      amplitudePoints(PointsOf(amplitude)),
      pitchPoints(PointsOf(pitch)),
      kana(std::move(marks)) {
    const std::int64_t n = sampleCount;
    if (n > 0) {
        blockSize = static_cast<int>(std::max<std::int64_t>(1, (n + kMaxBlocks - 1) / kMaxBlocks));
        bytesPerSample = samples.bytesPerSample == 1 ? 1 : 2;
        scale = bytesPerSample == 1 ? 1.0f / 127.0f : 1.0f / 32767.0f;
        if (blockSize == 1) {
            // A short sound is its own summary: its samples, copied as they are.
            sampleBytes.assign(samples.data, samples.data + n * bytesPerSample);
        } else {
            const std::int64_t blocks = (n + blockSize - 1) / blockSize;
            blockLow.resize(static_cast<std::size_t>(blocks));
            blockHigh.resize(static_cast<std::size_t>(blocks));
            if (bytesPerSample == 1)
                Summarise<1>(samples.data, n, blockSize, blockLow, blockHigh);
            else
                Summarise<2>(samples.data, n, blockSize, blockLow, blockHigh);
        }
    }

    double low = INFINITY, high = 0.0;
    for (double hz : pitchPoints) {
        if (IsPitch(hz)) {
            low = std::min(low, hz);
            high = std::max(high, hz);
        }
    }
    if (high > 0.0) {
        // A little room above and below, and at least two octaves, so that a flat pitch sits
        // in the middle rather than on an edge.
        pitchLowHz = low / 1.25;
        pitchHighHz = high * 1.25;
        if (pitchHighHz / pitchLowHz < 4.0) {
            const double middle = std::sqrt(low * high);
            pitchLowHz = middle / 2.0;
            pitchHighHz = middle * 2.0;
        }
    }
}

std::vector<WaveColumn> PlotModel::Columns(int width) const {
    if (sampleCount <= 0 || width < 1)
        return {};
    const std::int64_t n = sampleCount;
    if (blockSize > 1) {
        return ColumnsOf(
            n, width, blockSize, scale,
            [this](std::int64_t b) { return int{blockLow[static_cast<std::size_t>(b)]}; },
            [this](std::int64_t b) { return int{blockHigh[static_cast<std::size_t>(b)]}; });
    }
    const std::uint8_t* data = sampleBytes.data();
    if (bytesPerSample == 1) {
        auto at = [data](std::int64_t i) { return SampleAt<1>(data, i); };
        return ColumnsOf(n, width, 1, scale, at, at);
    }
    auto at = [data](std::int64_t i) { return SampleAt<2>(data, i); };
    return ColumnsOf(n, width, 1, scale, at, at);
}

std::vector<double> PlotModel::AmplitudeColumns(int width) const {
    return CurveColumns(amplitudePoints, width);
}

std::vector<double> PlotModel::PitchColumns(int width) const {
    std::vector<double> values = CurveColumns(pitchPoints, width);
    for (double& hz : values)
        if (!IsPitch(hz))
            hz = 0.0;
    return values;
}

double PlotModel::PitchPosition(double hz) const {
    if (!IsPitch(hz))
        return NAN;
    return (std::log(hz) - std::log(pitchLowHz)) / (std::log(pitchHighHz) - std::log(pitchLowHz));
}

std::vector<AxisTick> PlotModel::TimeTicks(double axisLength, double minSpacing) const {
    std::vector<AxisTick> ticks;
    if (!(axisLength > 0.0))
        return ticks;
    if (!(lengthSeconds > 0.0)) {
        ticks.push_back({0.0, 0.0, "0 s"});
        return ticks;
    }
    const double least = std::max(minSpacing, 1.0) * lengthSeconds / axisLength;
    const int exponent = static_cast<int>(std::floor(std::log10(least)));
    double step = 0.0;
    for (int e = exponent; step == 0.0; ++e) {
        for (double m : {1.0, 2.0, 5.0}) {
            if (m * std::pow(10.0, e) >= least * (1.0 - 1e-9)) {
                step = m * std::pow(10.0, e);
                break;
            }
        }
    }
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    for (int k = 0; k * step <= lengthSeconds * (1.0 + 1e-9); ++k) {
        const double value = k * step;
        ticks.push_back({value, value / lengthSeconds, Fixed(value, decimals) + " s"});
    }
    return ticks;
}

std::vector<AxisTick> PlotModel::SpacedTimeTicks(
    double axisLength, const std::function<double(const std::string&)>& labelWidth) const {
    // A label centred on its tick is clear of its neighbours by its width when the ticks are
    // two and a half widths apart, also where the first and last are pushed inside the axis.
    // Wider steps can have wider labels ("10 s"): widen until the step holds its own labels.
    double spacing = 2.5 * labelWidth("0 s");
    for (int tries = 0; tries < 8; ++tries) {
        std::vector<AxisTick> ticks = TimeTicks(axisLength, spacing);
        double widest = 0.0;
        for (const AxisTick& tick : ticks)
            widest = std::max(widest, labelWidth(tick.label));
        if (2.5 * widest <= spacing * (1.0 + 1e-9))
            return ticks;
        spacing = 2.5 * widest;
    }
    return TimeTicks(axisLength, spacing);
}

std::vector<AxisTick> PlotModel::VolumeTicks(double axisLength, double minSpacing) {
    if (axisLength / 2.0 >= minSpacing)
        return {{0.0, 0.0, "0"}, {0.5, 0.5, "0.5"}, {1.0, 1.0, "1"}};
    return {{0.0, 0.0, "0"}, {1.0, 1.0, "1"}};
}

std::vector<AxisTick> PlotModel::PitchTicks(double axisLength, double minSpacing) const {
    std::vector<AxisTick> ticks;
    if (!(axisLength > 0.0))
        return ticks;
    auto candidates = [&](std::initializer_list<double> mantissas) {
        std::vector<AxisTick> found;
        const int first = static_cast<int>(std::floor(std::log10(pitchLowHz)));
        const int last = static_cast<int>(std::ceil(std::log10(pitchHighHz)));
        for (int e = first; e <= last; ++e)
            for (double m : mantissas) {
                const double hz = m * std::pow(10.0, e);
                if (hz >= pitchLowHz && hz <= pitchHighHz)
                    found.push_back({hz, PitchPosition(hz), HzLabel(hz)});
            }
        return found;
    };
    auto spaced = [&](const std::vector<AxisTick>& set) {
        for (std::size_t i = 1; i < set.size(); ++i)
            if ((set[i].position - set[i - 1].position) * axisLength < minSpacing)
                return false;
        return true;
    };
    std::vector<AxisTick> rich = candidates({1.0, 2.0, 5.0});
    if (spaced(rich))
        return rich;
    std::vector<AxisTick> decades = candidates({1.0});
    if (decades.size() >= 2 && spaced(decades))
        return decades;
    // A short axis: as many of the rich ticks as fit, from the bottom.
    for (const AxisTick& tick : rich)
        if (ticks.empty() || (tick.position - ticks.back().position) * axisLength >= minSpacing)
            ticks.push_back(tick);
    return ticks;
}

PlotModel MakePlotModel(const WaveBuffer& wave, const SoundCurves& curves, std::string_view cp932Text) {
    SampleView samples;
    samples.data = wave.Image() ? wave.Image() + WaveBuffer::kHeaderSize : nullptr;
    samples.count = wave.Image() ? wave.SampleCount() : 0;
    samples.bytesPerSample = wave.BytesPerSample();
    samples.sampleRate = wave.SampleRate();
    // The length as heard: the image's samples (the settings' length truncated to whole samples).
    const double seconds =
        samples.sampleRate > 0 ? static_cast<double>(samples.count) / samples.sampleRate : 0.0;
    return PlotModel(samples, seconds, curves.amplitude, curves.pitch, KanaMarks(cp932Text, seconds));
}
