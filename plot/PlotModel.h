#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "plot/KanaMarks.h"

class TimeCurve;
class WaveBuffer;
struct SoundCurves;

// The samples of a finished image: mono PCM after the header, 8-bit (silence 127) or 16-bit.
struct SampleView {
    const std::uint8_t* data = nullptr;
    int count = 0;
    int bytesPerSample = 2;
    int sampleRate = 44100;
};

// The lowest and highest sample under one pixel column, in -1..1 of full scale.
struct WaveColumn {
    float low = 0.0f;
    float high = 0.0f;
};

// A labelled mark on an axis; position 0..1 along it (time: left to right, pitch: bottom to top).
struct AxisTick {
    double value = 0.0;
    double position = 0.0;
    std::string label;
};

// The picture of one finished sound, shared by every painter: the waveform decimated to pixel
// columns, the amplitude curve as the render scaled it, the pitch curve in Hz on a log axis of
// its own, the start of every kana, and the time axis in seconds.
//
// Building reads every sample once (a 600-second image is 26 million samples) and is meant for
// a worker thread; afterwards the model is immutable, so any thread may read it, and every query
// costs at most one pass over a summary of a few ten thousand entries: cheap enough per paint.
class PlotModel {
public:
    PlotModel() = default;
    // amplitude and pitch: the render's 10000-point curves over normalised time.
    PlotModel(const SampleView& samples, double lengthSeconds, const TimeCurve& amplitude,
              const TimeCurve& pitch, std::vector<KanaMark> kana);

    // Column c of width covers samples [c N / width, (c + 1) N / width); a column narrower than a
    // sample shows the sample under it. Empty for a sound without samples or a width below 1.
    std::vector<WaveColumn> Columns(int width) const;
    // The curves at each column's middle: amplitude in full scale (the volume at its peak),
    // pitch in Hz (0 where the curve holds no pitch).
    std::vector<double> AmplitudeColumns(int width) const;
    std::vector<double> PitchColumns(int width) const;

    // Where a frequency sits on the pitch axis, 0 (bottom) to 1 (top), logarithmically; NaN for
    // no pitch (0 Hz or less).
    double PitchPosition(double hz) const;
    double PitchLowHz() const { return pitchLowHz; }
    double PitchHighHz() const { return pitchHighHz; }

    // Whole steps of 1, 2 or 5 times a power of ten, at least minSpacing apart along an axis
    // of the given length (in pixels), labelled "0.25 s" and "100 Hz", "2 kHz".
    std::vector<AxisTick> TimeTicks(double axisLength, double minSpacing) const;
    std::vector<AxisTick> PitchTicks(double axisLength, double minSpacing) const;
    // The time ticks for labels that labelWidth measures (in the axis's units): laid out as
    // PlotLayout::TimeLabelLeft places them, no two are closer than the wider one's width.
    std::vector<AxisTick> SpacedTimeTicks(double axisLength,
                                          const std::function<double(const std::string&)>& labelWidth) const;
    // The volume's scale: "0", "0.5" and "1", or only the ends on an axis too short for three.
    static std::vector<AxisTick> VolumeTicks(double axisLength, double minSpacing);

    const std::vector<KanaMark>& Kana() const { return kana; }
    double LengthSeconds() const { return lengthSeconds; }
    int SampleCount() const { return sampleCount; }
    int SampleRate() const { return sampleRate; }
    // Samples summarised by one entry: 1 for short sounds, more for long ones.
    int BlockSize() const { return blockSize; }

private:
    int sampleCount = 0;
    int sampleRate = 0;
    double lengthSeconds = 0.0;
    int blockSize = 1;
    int bytesPerSample = 2;
    float scale = 1.0f;  // one step of the stored samples in full scale
    // One entry a sample: the image's sample bytes as they are. More: each block's lowest and
    // highest sample, in steps of the stored samples.
    std::vector<std::uint8_t> sampleBytes;
    std::vector<std::int16_t> blockLow, blockHigh;
    std::vector<double> amplitudePoints, pitchPoints;
    double pitchLowHz = 100.0, pitchHighHz = 10000.0;
    std::vector<KanaMark> kana;
};

// The model of a finished render: its image, the curves it handed out and its settings' text,
// over the image's length in seconds.
PlotModel MakePlotModel(const WaveBuffer& wave, const SoundCurves& curves, std::string_view cp932Text);
