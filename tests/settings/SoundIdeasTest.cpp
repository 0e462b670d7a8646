/*
 * Checks the generated sound words together with their settings. SuggestSound must give settings
 * in range and a word that decodes to kana and can be heard when rendered; VarySound must stay
 * near its start and keep what it has no business changing. The randomness comes from a
 * WordGenerator with a fixed seed, so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "Cp932.h"
#include "KanaDecoder.h"
#include "KanaText.h"
#include "RenderPipeline.h"
#include "RenderSettings.h"
#include "SoundIdeas.h"
#include "SoundWord.h"

namespace {

// The lossy conversion lets a failure message show the text even when its bytes are malformed.
std::string Utf8(const char* cp932) {
    return Cp932ToUtf8Lossy(cp932);
}

// Returns -1 when the text does not decode, which keeps that case apart from a decoded sequence
// with no kana.
int KanaCount(const char* cp932) {
    auto sequence = KanaDecoder().Decode(cp932);
    return sequence ? sequence->Count() : -1;
}

// The loudest sample of a 16-bit render.
int Peak(const WaveBuffer& wave) {
    int peak = 0;
    for (int i = 0; i < wave.SampleCount(); ++i) {
        // Samples follow the header as little-endian pairs: bytes 0x2C 0x01 give 0x012C, or 300.
        // The cast to int16_t restores the sign, and widening to int before abs lets -32768 become
        // 32768.
        const std::uint8_t* at = wave.Image() + WaveBuffer::kHeaderSize + 2 * i;
        peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(at[0] | (at[1] << 8)))));
    }
    return peak;
}

TEST(SuggestSound, TenThousandSuggestionsAreHeardWithSettingsInRange) {
    for (std::uint32_t seed = 0; seed < 100; ++seed) {
        // A different start for each round: 17, 104746, 209475 and so on.
        WordGenerator generator(seed * 104729u + 17u);
        for (int i = 0; i < 100; ++i) {
            SynthSettings s = SuggestSound(generator);
            const int kana = KanaCount(s.text);
            // Rules out both an undecodable text (-1) and an empty sequence (0) before kana is
            // used as a factor below.
            ASSERT_GT(kana, 0) << Utf8(s.text);
            ASSERT_LE(std::strlen(s.text), 80u);
            EXPECT_TRUE(s.lengthScale >= 0 && s.lengthScale <= 100);
            // At scale 25 a word of four kana lasts (100 + 50) * 4 = 600 ms.
            EXPECT_EQ(s.lengthMs, (4 * s.lengthScale + 50) * kana);
            // More than 3000 ms is accepted only at scale 0, where the formula has no shorter
            // length to offer for that many kana.
            EXPECT_TRUE(s.lengthMs <= 3000 || s.lengthScale == 0) << s.lengthMs;
            EXPECT_EQ(s.lengthManual, 0);
            EXPECT_TRUE(s.intonation >= 0 && s.intonation <= 100);
            EXPECT_TRUE(s.pitch >= 20 && s.pitch <= 90);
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

TEST(SuggestSound, SomeWithTheirOwnSettingsAreHeardToo) {
    WordGenerator generator(11);
    for (int i = 0; i < 400; ++i) {
        SynthSettings s = SuggestSound(generator);
        // Peak reads two bytes a sample, so the depth is forced to 16 bits; length and rate stay
        // as suggested.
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
        // Compares the whole struct, so the bytes of text behind its terminator have to repeat
        // too.
        EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0);
    }
}

// Builds a start for VarySound with the length that matches its kana count. The converted text and
// its terminator must fit s.text.
SynthSettings Sound(const char* utf8, int scale, int intonation, int pitch, int volume) {
    SynthSettings s = NewDocumentSettings();
    std::string text = Sjis(utf8);
    std::memcpy(s.text, text.c_str(), text.size() + 1);
    s.lengthScale = scale;
    // KanaCount gives -1 for a text that does not decode; the clamp turns that into a length of 0
    // instead of a negative one.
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
    // The second and third starts sit at or near the ends of the ranges (scale 0 and 100,
    // intonation 100 and 0, pitch 3 and 97), where a step of up to 10 could leave 0 to 100.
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
    // Out of 3 * 200 = 600 variations, more than a fifth and fewer than four fifths must have a
    // new text.
    EXPECT_GT(textChanged, 120);  // with some chance, not always
    EXPECT_LT(textChanged, 480);
}

TEST(VarySound, ATextWithoutKanaKeepsItsTextAndLength) {
    WordGenerator generator(2);
    for (const char* text : {"", "漢字"}) {
        SynthSettings start = Sound(text, 50, 50, 50, 100);
        // At scale 50 the formula gives multiples of 250, so 777 would not survive a recalculation
        // unnoticed.
        start.lengthMs = 777;
        start.lengthManual = 1;
        for (int i = 0; i < 30; ++i) {
            SynthSettings v = VarySound(start, generator);
            EXPECT_STREQ(v.text, start.text);
            EXPECT_EQ(v.lengthMs, 777);
            EXPECT_EQ(v.lengthScale, 50);
            // Text, length and scale are pinned above, so the difference has to lie in another
            // setting.
            EXPECT_FALSE(SameSettings(v, start));
        }
    }
}

}  // namespace
