#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/RenderPipeline.h"
#include "engine/WaveBuffer.h"
#include "kana/TimeCurve.h"
#include "plot/KanaMarks.h"
#include "plot/PlotLayout.h"
#include "plot/PlotModel.h"
#include "support/KanaText.h"

namespace {

// A sample area as an image stores it: 8-bit bytes, or 16-bit little-endian words.
std::vector<std::uint8_t> Samples(const std::vector<int>& values, int bytesPerSample) {
    std::vector<std::uint8_t> bytes;
    for (int v : values) {
        if (bytesPerSample == 1) {
            bytes.push_back(static_cast<std::uint8_t>(v));
        } else {
            const auto word = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
            bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(word >> 8));
        }
    }
    return bytes;
}

// A model of bare samples at 11025 Hz, with flat curves.
PlotModel ModelOf(const std::vector<std::uint8_t>& bytes, int bytesPerSample) {
    static const TimeCurve flat(10000);
    SampleView view;
    view.data = bytes.data();
    view.count = static_cast<int>(bytes.size()) / bytesPerSample;
    view.bytesPerSample = bytesPerSample;
    view.sampleRate = 11025;
    return PlotModel(view, view.count / 11025.0, flat, flat, {});
}

std::string Show(const std::vector<WaveColumn>& columns) {
    std::string s;
    for (const WaveColumn& c : columns)
        s += "[" + std::to_string(c.low) + "," + std::to_string(c.high) + "] ";
    return s;
}

// Columns of known images: each column holds exactly the range of the samples under it.
TEST(PlotModel, ColumnsOfKnownImages) {
    std::vector<int> square16, square8;  // 400 samples, a period of 100 at full scale
    for (int i = 0; i < 400; ++i) {
        square16.push_back(i % 100 < 50 ? 32767 : -32767);
        square8.push_back(i % 100 < 50 ? 254 : 0);
    }
    struct Case {
        const char* name;
        std::vector<int> samples;
        int bytes;
        int width;
        std::vector<WaveColumn> expected;
    };
    const float up = 1.0f / 127.0f;  // 128 in an 8-bit image: one step above silence
    const Case cases[] = {
        {"square, half a period a column",
         square16,
         2,
         8,
         {{1, 1}, {-1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, -1}}},
        {"square, a period a column", square16, 2, 4, {{-1, 1}, {-1, 1}, {-1, 1}, {-1, 1}}},
        {"square, columns across the edges", square16, 2, 3, {{-1, 1}, {-1, 1}, {-1, 1}}},
        {"8-bit square",
         square8,
         1,
         8,
         {{1, 1}, {-1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, -1}}},
        {"16-bit silence", std::vector<int>(300, 0), 2, 3, {{0, 0}, {0, 0}, {0, 0}}},
        {"8-bit silence is 127", std::vector<int>(300, 127), 1, 3, {{0, 0}, {0, 0}, {0, 0}}},
        {"8-bit 128 is not silence", {127, 127, 128, 128}, 1, 2, {{0, 0}, {up, up}}},
        {"one sample spread over every column",
         {16384},
         2,
         3,
         {{16384 / 32767.0f, 16384 / 32767.0f},
          {16384 / 32767.0f, 16384 / 32767.0f},
          {16384 / 32767.0f, 16384 / 32767.0f}}},
        {"fewer samples than columns",
         {-32767, 0, 32767},
         2,
         6,
         {{-1, -1}, {-1, -1}, {0, 0}, {0, 0}, {1, 1}, {1, 1}}},
        {"no samples", {}, 2, 5, {}},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = Samples(c.samples, c.bytes);
        const PlotModel model = ModelOf(bytes, c.bytes);
        const std::vector<WaveColumn> columns = model.Columns(c.width);
        ASSERT_EQ(columns.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            EXPECT_FLOAT_EQ(columns[i].low, c.expected[i].low)
                << c.name << ", column " << i << ": " << Show(columns);
            EXPECT_FLOAT_EQ(columns[i].high, c.expected[i].high)
                << c.name << ", column " << i << ": " << Show(columns);
        }
    }
}

// A long image is summarised in blocks; a single-sample click still shows, in its own column.
TEST(PlotModel, AOneSampleClickSurvivesALongImage) {
    std::vector<int> values(300000, 0);
    values[123457] = -20000;
    const std::vector<std::uint8_t> bytes = Samples(values, 2);
    const PlotModel model = ModelOf(bytes, 2);
    EXPECT_GT(model.BlockSize(), 1);
    const std::vector<WaveColumn> columns = model.Columns(300);  // 1000 samples a column
    for (int c = 0; c < 300; ++c) {
        const float expected = c == 123 ? -20000 / 32767.0f : 0.0f;
        EXPECT_FLOAT_EQ(columns[static_cast<std::size_t>(c)].low, expected) << "column " << c;
        EXPECT_FLOAT_EQ(columns[static_cast<std::size_t>(c)].high, 0.0f) << "column " << c;
    }
}

// Blocks longer than a vector's lanes: a click shows in its column whether it falls in the
// block's first samples, its remainder or the last, shorter block; at either end of the scale.
TEST(PlotModel, AClickShowsWhereverItFallsInABlock) {
    constexpr int kCount = 2000000;  // blocks of 31 samples, 200 columns of 10000
    struct Case {
        const char* name;
        int bytes;
        int position;
        int value;
        float shown;
    };
    const Case cases[] = {
        {"16-bit, early in its block, lowest", 2, 1234550, -32768, -32768 / 32767.0f},
        {"16-bit, late in its block, highest", 2, 1234567, 32767, 1.0f},
        {"16-bit, the last sample", 2, kCount - 1, -20000, -20000 / 32767.0f},
        {"8-bit, early in its block, lowest", 1, 1234550, 0, -1.0f},
        {"8-bit, late in its block, highest", 1, 1234567, 255, 128 / 127.0f},
        {"8-bit, the last sample", 1, kCount - 1, 200, 73 / 127.0f},
    };
    for (const Case& c : cases) {
        std::vector<int> values(kCount, c.bytes == 1 ? 127 : 0);
        values[static_cast<std::size_t>(c.position)] = c.value;
        const std::vector<std::uint8_t> bytes = Samples(values, c.bytes);
        const PlotModel model = ModelOf(bytes, c.bytes);
        ASSERT_EQ(model.BlockSize(), 31) << c.name;
        const std::vector<WaveColumn> columns = model.Columns(200);
        for (int col = 0; col < 200; ++col) {
            const WaveColumn& column = columns[static_cast<std::size_t>(col)];
            const bool here = col == c.position / 10000;
            EXPECT_FLOAT_EQ(column.low, here ? std::min(c.shown, 0.0f) : 0.0f)
                << c.name << ", column " << col;
            EXPECT_FLOAT_EQ(column.high, here ? std::max(c.shown, 0.0f) : 0.0f)
                << c.name << ", column " << col;
        }
    }
}

// Every kana code is a mark at i / n, labelled as typed; っ, ー and ん have their own share and
// a yoon pair is one.
TEST(KanaMarks, StartsAndLabels) {
    struct Case {
        const char* text;
        double seconds;
        std::vector<std::string> labels;
        std::vector<double> starts;  // in seconds
    };
    const Case cases[] = {
        {"か", 0.25, {"か"}, {0.0}},
        {"かっか", 0.75, {"か", "っ", "か"}, {0.0, 0.25, 0.5}},
        {"ぴゅーん", 0.75, {"ぴゅ", "ー", "ん"}, {0.0, 0.25, 0.5}},
        {"きゃっきゅ", 0.9, {"きゃ", "っ", "きゅ"}, {0.0, 0.3, 0.6}},
        {"ドカッ", 0.6, {"ド", "カ", "ッ"}, {0.0, 0.2, 0.4}},
        {"シャーン", 1.5, {"シャ", "ー", "ン"}, {0.0, 0.5, 1.0}},
        {"んん", 0.5, {"ん", "ん"}, {0.0, 0.25}},
        {"かゃ", 0.5, {"か", "ゃ"}, {0.0, 0.25}},  // no pair: ゃ after か is a kana of its own
        {"ーか", 0.5, {"ー", "か"}, {0.0, 0.25}},  // read only up to ー, marked in full
        {"かか", 0.0, {"か", "か"}, {0.0, 0.0}},   // a 0-length sound
        {"", 1.0, {}, {}},
        {"かa", 1.0, {}, {}},  // does not decode
    };
    for (const Case& c : cases) {
        const std::vector<KanaMark> marks = KanaMarks(Sjis(c.text), c.seconds);
        ASSERT_EQ(marks.size(), c.labels.size()) << c.text;
        for (std::size_t i = 0; i < marks.size(); ++i) {
            EXPECT_EQ(marks[i].text, c.labels[i]) << c.text << " #" << i;
            EXPECT_NEAR(marks[i].seconds, c.starts[i], 1e-12) << c.text << " #" << i;
        }
    }
    // The readers' own step times: (1.0 / n) * i.
    const std::vector<KanaMark> seven = KanaMarks(Sjis("かきくけこさし"), 1.0);
    ASSERT_EQ(seven.size(), 7u);
    EXPECT_EQ(seven[3].t, (1.0 / 7) * 3);
}

// The model of a real render: the image's columns, the curves the render used, its kana.
TEST(PlotModel, ModelOfARender) {
    RenderParams p;
    p.text = Sjis("かい");
    p.lengthSeconds = 0.5;
    p.volumeFactor = 0.5;
    p.seed = 1;
    WaveBuffer wave;
    SoundCurves curves;
    ASSERT_EQ(RenderSound(p, wave, &curves).status, RenderStatus::Complete);
    const PlotModel model = MakePlotModel(wave, curves, p.text);

    EXPECT_EQ(model.SampleCount(), 22050);
    EXPECT_EQ(model.SampleRate(), 44100);
    EXPECT_DOUBLE_EQ(model.LengthSeconds(), 0.5);
    ASSERT_EQ(model.Kana().size(), 2u);
    EXPECT_EQ(model.Kana()[1].text, "い");
    EXPECT_DOUBLE_EQ(model.Kana()[1].seconds, 0.25);

    // The waveform is loud in both directions and within full scale.
    const std::vector<WaveColumn> columns = model.Columns(100);
    float lowest = 0, highest = 0;
    for (const WaveColumn& c : columns) {
        lowest = std::min(lowest, c.low);
        highest = std::max(highest, c.high);
    }
    EXPECT_GT(highest, 0.3f);
    EXPECT_LT(lowest, -0.3f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_GE(lowest, -1.0f);

    // The level as the render scaled it; the pitch glides from か's 1320 Hz to い's 1980 Hz.
    const std::vector<double> amplitude = model.AmplitudeColumns(100);
    EXPECT_DOUBLE_EQ(amplitude.front(), 0.5);
    EXPECT_DOUBLE_EQ(amplitude.back(), 0.5);
    const std::vector<double> pitch = model.PitchColumns(100);
    EXPECT_NEAR(pitch.front(), 1320.0, 7.0);
    EXPECT_NEAR(pitch[25], 1650.0, 7.0);
    EXPECT_DOUBLE_EQ(pitch.back(), 1980.0);
    EXPECT_LT(model.PitchPosition(1320.0), model.PitchPosition(1980.0));
    EXPECT_GT(model.PitchPosition(1320.0), 0.0);
    EXPECT_LT(model.PitchPosition(1980.0), 1.0);
    // On a log axis equal ratios are equal distances.
    EXPECT_NEAR(model.PitchPosition(1000.0) - model.PitchPosition(500.0),
                model.PitchPosition(2000.0) - model.PitchPosition(1000.0), 1e-12);
    EXPECT_TRUE(std::isnan(model.PitchPosition(0.0)));
}

// A trailing っ holds no pitch: those columns say 0 Hz, which the painters leave blank.
TEST(PlotModel, NoPitchWhereTheCurveHoldsNone) {
    RenderParams p;
    p.text = Sjis("かっ");
    p.lengthSeconds = 0.5;
    WaveBuffer wave;
    SoundCurves curves;
    ASSERT_EQ(RenderSound(p, wave, &curves).status, RenderStatus::Complete);
    const PlotModel model = MakePlotModel(wave, curves, p.text);
    const std::vector<double> pitch = model.PitchColumns(10);
    EXPECT_DOUBLE_EQ(pitch[2], 1320.0);
    EXPECT_DOUBLE_EQ(pitch[7], 0.0);
    const std::vector<double> amplitude = model.AmplitudeColumns(10);
    EXPECT_DOUBLE_EQ(amplitude[2], 1.0);
    EXPECT_DOUBLE_EQ(amplitude[7], 0.0);
}

TEST(PlotModel, AZeroLengthAndAOneSampleSound) {
    for (double seconds : {0.0, 1.0 / 44100.0}) {
        RenderParams p;
        p.text = Sjis("かか");
        p.lengthSeconds = seconds;
        WaveBuffer wave;
        SoundCurves curves;
        ASSERT_EQ(RenderSound(p, wave, &curves).status, RenderStatus::Complete);
        const PlotModel model = MakePlotModel(wave, curves, p.text);
        const int samples = seconds == 0.0 ? 0 : 1;
        EXPECT_EQ(model.SampleCount(), samples);
        EXPECT_EQ(model.Columns(50).size(), static_cast<std::size_t>(samples ? 50 : 0));
        EXPECT_EQ(model.AmplitudeColumns(50).size(), 50u);
        EXPECT_EQ(model.Kana().size(), 2u);
        const std::vector<AxisTick> ticks = model.TimeTicks(500, 60);
        ASSERT_FALSE(ticks.empty());
        EXPECT_EQ(ticks.front().value, 0.0) << seconds;
        for (const AxisTick& tick : ticks) {
            EXPECT_GE(tick.position, 0.0);
            EXPECT_LE(tick.position, 1.0);
        }
    }
}

TEST(PlotModel, AxisTicks) {
    static const TimeCurve flat(10000);
    struct Case {
        double seconds;
        double axis;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {1.0,
         600,
         {"0.0 s", "0.1 s", "0.2 s", "0.3 s", "0.4 s", "0.5 s", "0.6 s", "0.7 s", "0.8 s", "0.9 s", "1.0 s"}},
        {1.0, 200, {"0.0 s", "0.5 s", "1.0 s"}},
        {0.3, 700, {"0.00 s", "0.05 s", "0.10 s", "0.15 s", "0.20 s", "0.25 s", "0.30 s"}},
        {0.75, 300, {"0.0 s", "0.2 s", "0.4 s", "0.6 s"}},
        {600.0,
         800,
         {"0 s", "50 s", "100 s", "150 s", "200 s", "250 s", "300 s", "350 s", "400 s", "450 s", "500 s",
          "550 s", "600 s"}},
    };
    for (const Case& c : cases) {
        const PlotModel model(SampleView{}, c.seconds, flat, flat, {});
        const std::vector<AxisTick> ticks = model.TimeTicks(c.axis, 60);
        std::vector<std::string> labels;
        for (const AxisTick& tick : ticks)
            labels.push_back(tick.label);
        EXPECT_EQ(labels, c.labels) << c.seconds << " s over " << c.axis;
        for (std::size_t i = 1; i < ticks.size(); ++i)
            EXPECT_GE((ticks[i].position - ticks[i - 1].position) * c.axis, 60 - 1e-9);
    }

    // Pitch: a flat 1320 Hz gets two octaves around it, ticked at 1 and 2 kHz.
    TimeCurve pitch(10000);
    pitch.FillLine(0.0, 1.0, 1320.0, 1320.0);
    const PlotModel flatPitch(SampleView{}, 1.0, flat, pitch, {});
    EXPECT_NEAR(flatPitch.PitchLowHz(), 660.0, 1e-9);
    EXPECT_NEAR(flatPitch.PitchHighHz(), 2640.0, 1e-9);
    EXPECT_NEAR(flatPitch.PitchPosition(1320.0), 0.5, 1e-12);
    std::vector<std::string> labels;
    for (const AxisTick& tick : flatPitch.PitchTicks(200, 26))
        labels.push_back(tick.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"1 kHz", "2 kHz"}));

    // ん's 150 Hz up to さ's 20000 Hz: on a tall axis every 1-2-5 step, on a short one decades.
    TimeCurve wide(10000);
    wide.FillLine(0.0, 0.5, 150.0, 150.0);
    wide.FillLine(0.5, 1.0, 20000.0, 20000.0);
    const PlotModel widePitch(SampleView{}, 1.0, flat, wide, {});
    labels.clear();
    for (const AxisTick& tick : widePitch.PitchTicks(400, 26))
        labels.push_back(tick.label);
    EXPECT_EQ(labels,
              (std::vector<std::string>{"200 Hz", "500 Hz", "1 kHz", "2 kHz", "5 kHz", "10 kHz", "20 kHz"}));
    labels.clear();
    for (const AxisTick& tick : widePitch.PitchTicks(100, 26))
        labels.push_back(tick.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"1 kHz", "10 kHz"}));
}

}  // namespace

namespace {

// Time labels as the painters lay them out, each gap against the wider neighbour's width.
TEST(PlotModel, TimeLabelsAreClearOfEachOtherByTheirWidth) {
    static const TimeCurve flat(10000);
    struct Case {
        double seconds;
        int width;  // of the picture
        double charWidth;
    };
    const Case cases[] = {{0.3, 420, 7.0},   {0.75, 420, 7.0}, {1.03, 500, 6.6}, {18.0, 420, 7.0},
                          {600.0, 800, 6.6}, {0.3, 2000, 6.6}, {9.7, 240, 8.0},  {0.0005, 420, 7.0}};
    for (const Case& c : cases) {
        const PlotModel model(SampleView{}, c.seconds, flat, flat, {});
        const PlotLayout layout(c.width, 150, 16, 50, 20);
        const auto widthOf = [&](const std::string& label) {
            return c.charWidth * static_cast<double>(label.size());
        };
        const std::vector<AxisTick> ticks = model.SpacedTimeTicks(layout.plot.width, widthOf);
        const std::string name = std::to_string(c.seconds) + " s over " + std::to_string(c.width);
        ASSERT_GE(ticks.size(), 2u) << name;
        double previousRight = 0.0, previousWidth = 0.0;
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            const double w = widthOf(ticks[i].label);
            const double left = layout.TimeLabelLeft(layout.XAt(ticks[i].position), w);
            EXPECT_GE(left, layout.plot.x - 1e-9) << name;
            EXPECT_LE(left + w, layout.plot.Right() + 1e-9) << name;
            if (i > 0) {
                EXPECT_GE(left - previousRight, std::max(w, previousWidth) - 1e-9)
                    << name << ": " << ticks[i - 1].label << " and " << ticks[i].label;
            }
            previousRight = left + w;
            previousWidth = w;
        }
        EXPECT_EQ(ticks.front().label.front(), '0') << name;  // the start is labelled
    }
}

// Each curve has a band of its own clear of the waveform's zero line: a flat pitch in the middle
// of its axis and a silent volume are not drawn on it. The volume reaches full scale.
TEST(PlotLayout, TheCurvesKeepOffTheZeroLine) {
    for (double height : {60.0, 150.0, 300.0, 1000.0}) {
        const PlotLayout layout(800, height, 16, 50, 20);
        const double clear = 2.0;  // a 1.5-pixel pen and its anti-aliased edge
        EXPECT_LT(layout.YOfVolume(0.0), layout.centreY - clear) << height;
        EXPECT_NEAR(layout.YOfVolume(1.0), layout.YOfSample(1.0), 1e-9) << height;
        EXPECT_GT(layout.YOfPitch(1.0), layout.centreY + clear) << height;
        EXPECT_GT(layout.YOfPitch(0.5), layout.centreY + clear) << height;
        EXPECT_LE(layout.YOfPitch(0.0), layout.plot.Bottom()) << height;
        EXPECT_GE(layout.YOfVolume(1.0), layout.plot.y) << height;
        // The volume's labels fit left of the plot, the pitch's right of it.
        EXPECT_GE(layout.volumeLabelX - 20, 0.0) << height;
        EXPECT_LE(layout.pitchLabelX + 50, 800.0) << height;
    }
    // The volume's scale: 0, 0.5 and 1, or the ends where three do not fit.
    std::vector<std::string> labels;
    for (const AxisTick& tick : PlotModel::VolumeTicks(60, 20))
        labels.push_back(tick.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "0.5", "1"}));
    EXPECT_EQ(PlotModel::VolumeTicks(30, 20).size(), 2u);
}

}  // namespace
