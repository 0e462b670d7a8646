#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "document/RenderSettings.h"
#include "document/SoundIdeas.h"
#include "engine/RenderPipeline.h"
#include "kana/KanaDecoder.h"
#include "kana/SoundWord.h"
#include "platform/Cp932.h"
#include "support/KanaText.h"

namespace {

std::string Utf8(const char* cp932) {
    return Cp932ToUtf8Lossy(cp932);
}

int KanaCount(const char* cp932) {
    auto sequence = KanaDecoder().Decode(cp932);
    return sequence ? sequence->Count() : -1;
}

SynthSettings WithPitch(SynthSettings s, int pitch) {
    s.pitch = pitch;
    return s;
}

// Where the engine's curves for these settings are heard (amplitude above 0), the first point whose
// pitch is not above 40 Hz and below 0.45 of the sample rate, as "point i: x Hz"; empty when none.
std::string PitchOutOfHearing(const SynthSettings& s) {
    auto sequence = KanaDecoder().Decode(s.text);
    if (!sequence)
        return "the text does not decode";
    const RenderParams params = MakeRenderParams(s, 0);
    // The two curves that the question needs, as the render draws them, cleared each time: fresh
    // pages for every check would cost most of the test.
    static SoundCurves curves;
    curves.amplitude.Clear();
    curves.pitch.Clear();
    DrawAmplitudeCurve(*sequence, curves.amplitude);
    DrawPitchCurve(*sequence, params.pitchFactor, params.intonationFactor, curves.pitch);
    const double highest = 0.45 * (s.rateIndex == 0 ? 11025 : s.rateIndex == 1 ? 22050 : 44100);
    const double* amplitude = curves.amplitude.Points();
    const double* pitch = curves.pitch.Points();
    for (int i = 0; i < kCurvePoints; ++i) {
        const double hz = pitch[i];
        if (amplitude[i] > 0.0 && !(hz > 40.0 && hz < highest))
            return "point " + std::to_string(i) + ": " + std::to_string(hz) + " Hz";
    }
    return {};
}

// The length as the slider can show it: a whole number of kana lengths from 50 to 450 ms.
bool LengthOnTheSlider(const SynthSettings& s) {
    const int kana = KanaCount(s.text);
    return s.lengthManual == 0 && s.lengthScale >= 0 && s.lengthScale <= 100 &&
           s.lengthMs == (4 * s.lengthScale + 50) * kana;
}

// The loudest sample of a 16-bit render.
int Peak(const WaveBuffer& wave) {
    int peak = 0;
    for (int i = 0; i < wave.SampleCount(); ++i) {
        const std::uint8_t* at = wave.Image() + WaveBuffer::kHeaderSize + 2 * i;
        peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(at[0] | (at[1] << 8)))));
    }
    return peak;
}

TEST(SuggestSound, TenThousandSuggestionsAreHeardWithSettingsInRange) {
    for (std::uint32_t seed = 0; seed < 100; ++seed) {
        WordGenerator generator(seed * 104729u + 17u);
        for (int i = 0; i < 100; ++i) {
            SynthSettings s = SuggestSound(generator);
            const int kana = KanaCount(s.text);
            ASSERT_GT(kana, 0) << Utf8(s.text);
            ASSERT_LE(std::strlen(s.text), 80u);
            EXPECT_TRUE(s.lengthScale >= 0 && s.lengthScale <= 100);
            EXPECT_EQ(s.lengthMs, (4 * s.lengthScale + 50) * kana);
            EXPECT_TRUE(s.lengthMs <= 3000 || s.lengthScale == 0) << s.lengthMs;
            EXPECT_EQ(s.lengthManual, 0);
            EXPECT_TRUE(s.intonation >= 0 && s.intonation <= 100);
            // 20 to 90, unless no pitch there lets the whole sound be heard at its rate.
            EXPECT_TRUE((s.pitch >= 20 && s.pitch <= 90) || !IsHeardThroughout(WithPitch(s, 20)))
                << Utf8(s.text) << " at pitch " << s.pitch;
            EXPECT_TRUE(s.pitch >= 0 && s.pitch <= 100);
            EXPECT_TRUE(s.volume >= 60 && s.volume <= 100);
            EXPECT_TRUE(s.bitsIndex == 0 || s.bitsIndex == 1);
            EXPECT_TRUE(s.rateIndex >= 0 && s.rateIndex <= 2);

            // Every word rendered, shortened to the slider's shortest and the lowest rate to keep
            // this quick: the sound is complete and heard (a nasal yoon such as みょん at 50 ms a
            // kana is the quietest, near 2 % of full scale; silence is 0).
            SynthSettings quick = s;
            quick.lengthMs = 50 * kana;
            quick.rateIndex = 0;
            quick.bitsIndex = 1;
            WaveBuffer wave;
            ASSERT_EQ(RenderSound(MakeRenderParams(quick, seed), wave).status, RenderStatus::Complete);
            ASSERT_GT(Peak(wave), 300) << Utf8(s.text);
        }
    }
}

// Ten thousand suggestions at each rate, and from each a walk of variations (ten steps, then the
// next suggestion), with every point of their pitch curves inside hearing at their own rate.
TEST(SuggestSound, SuggestionsAndVariationsStayWithinHearingAtEveryRate) {
    constexpr int kEach = 10000;
    int suggested[3] = {}, moved = 0;
    SynthSettings walk[3] = {};
    WordGenerator generator(2024);
    while (suggested[0] < kEach || suggested[1] < kEach || suggested[2] < kEach) {
        const SynthSettings s = SuggestSound(generator);
        ASSERT_TRUE(s.rateIndex >= 0 && s.rateIndex <= 2);
        int& count = suggested[s.rateIndex];
        if (count == kEach)
            continue;
        ASSERT_EQ(PitchOutOfHearing(s), "") << Utf8(s.text) << " pitch " << s.pitch << " intonation "
                                            << s.intonation << " rate " << s.rateIndex;
        ASSERT_TRUE(LengthOnTheSlider(s)) << Utf8(s.text) << " " << s.lengthMs;
        moved += s.pitch < 20;

        SynthSettings& from = walk[s.rateIndex];
        if (count % 10 == 0)
            from = s;
        const SynthSettings v = VarySound(from, generator);
        ASSERT_EQ(PitchOutOfHearing(v), "")
            << Utf8(from.text) << " pitch " << from.pitch << " -> " << Utf8(v.text) << " pitch " << v.pitch
            << " intonation " << v.intonation << " rate " << v.rateIndex;
        ASSERT_TRUE(LengthOnTheSlider(v)) << Utf8(v.text) << " " << v.lengthMs;
        ASSERT_FALSE(SameSettings(v, from));
        from = v;
        ++count;
    }
    // Words such as サッ at 11025 Hz are heard only below pitch 20; they are still suggested.
    EXPECT_GT(moved, 0);
}

TEST(SuggestSound, SomeWithTheirOwnSettingsAreHeardToo) {
    WordGenerator generator(11);
    for (int i = 0; i < 400; ++i) {
        SynthSettings s = SuggestSound(generator);
        s.bitsIndex = 1;
        WaveBuffer wave;
        ASSERT_EQ(RenderSound(MakeRenderParams(s, 1), wave).status, RenderStatus::Complete);
        EXPECT_GT(Peak(wave), 300) << Utf8(s.text);
    }
}

TEST(SuggestSound, ASeedRepeats) {
    WordGenerator a(5), b(5);
    for (int i = 0; i < 20; ++i) {
        SynthSettings x = SuggestSound(a), y = SuggestSound(b);
        EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0);
    }
}

SynthSettings Sound(const char* utf8, int scale, int intonation, int pitch, int volume) {
    SynthSettings s = NewDocumentSettings();
    std::string text = Sjis(utf8);
    std::memcpy(s.text, text.c_str(), text.size() + 1);
    s.lengthScale = scale;
    s.lengthMs = (4 * scale + 50) * std::max(KanaCount(s.text), 0);
    s.intonation = intonation;
    s.pitch = pitch;
    s.volume = volume;
    s.bitsIndex = 0;
    s.rateIndex = 1;
    return s;
}

TEST(VarySound, MovesLengthIntonationAndPitchALittleAndKeepsTheRest) {
    WordGenerator generator(21);
    int textChanged = 0;
    for (const SynthSettings& start : {Sound("ドカッ", 30, 50, 50, 80), Sound("ぴゅーん", 0, 100, 3, 100),
                                       Sound("ごろごろ", 100, 0, 97, 5)}) {
        for (int i = 0; i < 200; ++i) {
            SynthSettings v = VarySound(start, generator);
            EXPECT_FALSE(SameSettings(v, start));
            EXPECT_LE(std::abs(v.lengthScale - start.lengthScale), 10);
            EXPECT_LE(std::abs(v.intonation - start.intonation), 10);
            EXPECT_LE(std::abs(v.pitch - start.pitch), 10);
            for (int value : {v.lengthScale, v.intonation, v.pitch})
                EXPECT_TRUE(value >= 0 && value <= 100) << value;
            EXPECT_EQ(v.volume, start.volume);
            EXPECT_EQ(v.bitsIndex, start.bitsIndex);
            EXPECT_EQ(v.rateIndex, start.rateIndex);
            EXPECT_TRUE(IsSoundWord(v.text)) << Utf8(v.text);
            // The length follows the kana count, as after a text change in the window.
            EXPECT_EQ(v.lengthMs, (4 * v.lengthScale + 50) * KanaCount(v.text));
            textChanged += std::strcmp(v.text, start.text) != 0;
        }
    }
    EXPECT_GT(textChanged, 120);  // with some chance, not always
    EXPECT_LT(textChanged, 480);
}

// A sound that cannot be heard throughout at its rate is moved to the nearest pitch that is;
// where no pitch is, it still changes.
TEST(VarySound, ASoundOutOfHearingIsBroughtIntoIt) {
    struct Case {
        const char* text;
        int pitch, rateIndex;
        int lowest, highest;  // the pitch a variation may end at
    } const cases[] = {
        // さ is 20000 Hz at pitch 50: at 11025 Hz only pitch 12 and below are carried.
        {"さ", 50, 0, 0, 12},
        {"さ", 100, 2, 39, 49},
        // ぶ is 87.5 Hz at pitch 50: pitch 22 and below are too low.
        {"ぶ", 0, 2, 23, 33},
        {"ぴゅーん", 2, 1, 2, 12},
    };
    WordGenerator generator(8);
    for (const Case& c : cases) {
        SynthSettings start = Sound(c.text, 50, 50, c.pitch, 100);
        start.rateIndex = c.rateIndex;
        for (int i = 0; i < 20; ++i) {
            // The text stays, or no longer is this one.
            SynthSettings v = VarySound(start, generator);
            EXPECT_EQ(PitchOutOfHearing(v), "") << c.text;
            if (std::strcmp(v.text, start.text) == 0) {
                EXPECT_TRUE(v.pitch >= c.lowest && v.pitch <= c.highest) << c.text << " " << v.pitch;
            }
        }
    }
    // ブサ at 11025 Hz: ぶ needs a pitch that makes さ too high; the variation changes all the same.
    SynthSettings start = Sound("ブサ", 50, 50, 50, 100);
    start.rateIndex = 0;
    EXPECT_FALSE(SameSettings(VarySound(start, generator), start));
}

// A document file may hold any 32-bit value; the variation starts from the controls' ranges
// (and adds nothing to a value beyond them).
TEST(VarySound, StoredValuesBeyondTheControlsAreBroughtWithinThemFirst) {
    WordGenerator generator(4);
    SynthSettings start = Sound("ぽん", 50, 50, 50, 100);
    start.lengthScale = INT_MAX;
    start.lengthMs = 0;
    start.intonation = INT_MIN;
    start.pitch = INT_MIN;
    for (int i = 0; i < 50; ++i) {
        SynthSettings v = VarySound(start, generator);
        EXPECT_TRUE(v.lengthScale >= 90 && v.lengthScale <= 100) << v.lengthScale;
        EXPECT_TRUE(v.intonation >= 0 && v.intonation <= 10) << v.intonation;
        // A neighbour such as ぼん may need a higher pitch to be heard.
        if (std::strcmp(v.text, start.text) == 0) {
            EXPECT_TRUE(v.pitch >= 0 && v.pitch <= 10) << v.pitch;
        }
        EXPECT_TRUE(LengthOnTheSlider(v)) << v.lengthMs;
        EXPECT_EQ(PitchOutOfHearing(v), "");
    }
    start.lengthScale = INT_MIN;
    start.intonation = INT_MAX;
    start.pitch = INT_MAX;
    for (int i = 0; i < 50; ++i) {
        SynthSettings v = VarySound(start, generator);
        EXPECT_TRUE(v.lengthScale >= 0 && v.lengthScale <= 10) << v.lengthScale;
        EXPECT_TRUE(v.intonation >= 90 && v.intonation <= 100) << v.intonation;
        EXPECT_TRUE(v.pitch >= 90 && v.pitch <= 100) << v.pitch;
        EXPECT_EQ(PitchOutOfHearing(v), "");
    }
}

TEST(VarySound, ATextWithoutKanaKeepsItsTextAndLength) {
    WordGenerator generator(2);
    for (const char* text : {"", "漢字"}) {
        SynthSettings start = Sound(text, 50, 50, 50, 100);
        start.lengthMs = 777;
        start.lengthManual = 1;
        for (int i = 0; i < 30; ++i) {
            SynthSettings v = VarySound(start, generator);
            EXPECT_STREQ(v.text, start.text);
            EXPECT_EQ(v.lengthMs, 777);
            EXPECT_EQ(v.lengthScale, 50);
            EXPECT_FALSE(SameSettings(v, start));
        }
    }
}

}  // namespace
