// FLAC and Ogg Vorbis files from the tool, read back through libsndfile and compared with the
// WAVE render of the same sound.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/SoundEncoder.h"
#include "platform/SoundLevel.h"
#include "support/CliRun.h"
#include "support/TempFolder.h"

namespace {

// A file's samples as libsndfile decodes them, in the WAVE range of the file's width (shorts; an
// 8-bit sample is its byte minus 128, times 256).
struct Decoded {
    // Stays false when the file cannot be opened, and also when it has more than one channel.
    // Tests must check it before they rely on the samples.
    bool opened = false;
    int format = 0, rateHz = 0;
    std::vector<short> samples;
};

Decoded Decode(const std::string& path) {
    Decoded d;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return d;
    d.opened = info.channels == 1;
    d.format = info.format;
    d.rateHz = info.samplerate;
    // Makes room for the number of frames the header states, then cuts the list to what was really
    // read, so a short read leaves no false zeros at the end. A frame is one sample here because
    // the files have one channel.
    d.samples.resize(static_cast<std::size_t>(info.frames));
    d.samples.resize(static_cast<std::size_t>(sf_read_short(file, d.samples.data(), info.frames)));
    sf_close(file);
    return d;
}

// The samples of a WAVE image from the tool, in the same shorts.
std::vector<short> WaveSamples(const std::string& image, int bits) {
    std::vector<short> samples;
    const auto* data = reinterpret_cast<const std::uint8_t*>(image.data()) + 44;
    // The image must hold at least the 44 bytes of the header. The difference is unsigned, so a
    // shorter one would wrap round to a huge count.
    const std::size_t bytes = image.size() - 44;
    // At 16 bits the loop needs two bytes left, so an odd byte at the end is not read as half a
    // sample. Byte 127 of an 8-bit sound gives (127 - 128) * 256 = -256, and the 16-bit pair 00 80
    // gives 0x8000, which as a short is -32768.
    for (std::size_t k = 0; bits == 8 ? k < bytes : k + 1 < bytes; k += static_cast<std::size_t>(bits / 8))
        samples.push_back(bits == 8 ? static_cast<short>((data[k] - 128) * 256)
                                    : static_cast<short>(data[k] | data[k + 1] << 8));
    return samples;
}

// Gives the mean square in decibels, relative to a sample value of 1 and not to full scale, so
// only differences between two results mean something. The small constant keeps the logarithm
// finite for silence, which gives -120. The list must not be empty, or the division is 0 by 0.
double RmsDb(const std::vector<short>& samples) {
    double sum = 0;
    for (short s : samples)
        sum += double(s) * s;
    return 10 * std::log10(sum / double(samples.size()) + 1e-12);
}

struct FormatCase {
    const char* rate;
    const char* bits;
};
// Kept as text because the values go straight into the command line. The tests turn them into
// numbers where they compare.
const FormatCase kRatesAndWidths[] = {{"11025", "8"},  {"11025", "16"}, {"22050", "8"},
                                      {"22050", "16"}, {"44100", "8"},  {"44100", "16"}};

TEST(SoundFormats, FlacDecodesToExactlyTheRenderedSamplesAtEveryRateAndWidth) {
    TempFolder dir;
    for (const FormatCase& c : kRatesAndWidths) {
        const std::vector<std::string> sound = {"render", "ぴゅーん", "--seed", "5",
                                                "--rate", c.rate,     "--bits", c.bits};
        std::vector<std::string> toWave = sound, toFlac = sound;
        toWave.insert(toWave.end(), {"-o", "-"});
        toFlac.insert(toFlac.end(), {"-o", dir.File("s.flac")});
        // Both runs have the same text, seed, rate and width, so they render the same sound and
        // differ only in how it is stored.
        CliRun wave = RunTool(toWave), flac = RunTool(toFlac);
        ASSERT_EQ(flac.code, 0) << flac.err;
        Decoded d = Decode(dir.File("s.flac"));
        ASSERT_TRUE(d.opened) << c.rate << "/" << c.bits;
        // FLAC holds signed samples, so an 8-bit sound is reported as PCM_S8 although 8-bit WAVE
        // data is unsigned. The first character is enough to tell "8" from "16".
        EXPECT_EQ(d.format, SF_FORMAT_FLAC | (c.bits[0] == '8' ? SF_FORMAT_PCM_S8 : SF_FORMAT_PCM_16));
        EXPECT_EQ(d.rateHz, std::stoi(c.rate));
        const std::vector<short> rendered = WaveSamples(wave.out, std::stoi(c.bits));
        // Two empty lists would compare equal below, so this makes sure there is a sound to
        // compare.
        ASSERT_GT(rendered.size(), 1000u);
        EXPECT_TRUE(d.samples == rendered) << c.rate << "/" << c.bits;
    }
}

TEST(SoundFormats, VorbisKeepsTheLengthWithinOneFrameAndTheLevelWithinOneDecibel) {
    TempFolder dir;
    for (const FormatCase& c : kRatesAndWidths) {
        const std::vector<std::string> sound = {"render", "どかーん", "--seed", "3",
                                                "--rate", c.rate,     "--bits", c.bits};
        std::vector<std::string> toWave = sound, toOgg = sound;
        toWave.insert(toWave.end(), {"-o", "-"});
        toOgg.insert(toOgg.end(), {"-o", dir.File("s.ogg")});
        CliRun wave = RunTool(toWave), ogg = RunTool(toOgg);
        ASSERT_EQ(ogg.code, 0) << ogg.err;
        Decoded d = Decode(dir.File("s.ogg"));
        ASSERT_TRUE(d.opened) << c.rate << "/" << c.bits;
        EXPECT_EQ(d.format, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
        EXPECT_EQ(d.rateHz, std::stoi(c.rate));
        const std::vector<short> rendered = WaveSamples(wave.out, std::stoi(c.bits));
        // A Vorbis block is at most 2048 samples long.
        EXPECT_LT(std::abs(static_cast<long>(d.samples.size()) - static_cast<long>(rendered.size())), 2048)
            << c.rate << "/" << c.bits;
        EXPECT_NEAR(RmsDb(d.samples), RmsDb(rendered), 1.0) << c.rate << "/" << c.bits;
    }
}

TEST(SoundFormats, TheNameChoosesTheFormatAndWaveStaysTheRenderedImage) {
    // Only the ending of the name counts, in capitals or not: "a.flac.wav" is a WAVE file, and
    // "flac" without a dot is no ending. Anything unknown, such as "a.oga", falls back to WAVE and
    // is not an error.
    const std::pair<const char*, SoundFormat> names[] = {
        {"a.flac", SoundFormat::Flac}, {"A.FLAC", SoundFormat::Flac}, {"dir.ogg/a.Ogg", SoundFormat::Vorbis},
        {"a.wav", SoundFormat::Wave},  {"-", SoundFormat::Wave},      {"a.flac.wav", SoundFormat::Wave},
        {"flac", SoundFormat::Wave},   {"a.oga", SoundFormat::Wave},  {"a", SoundFormat::Wave}};
    for (const auto& [name, format] : names)
        EXPECT_EQ(FormatOfPath(name), format) << name;

    TempFolder dir;
    ASSERT_EQ(RunTool({"render", "ぽん", "--seed", "1", "-o", dir.File("a.WAV")}).code, 0);
    EXPECT_EQ(ReadWholeText(dir.File("a.WAV")), RunTool({"render", "ぽん", "--seed", "1", "-o", "-"}).out);
}

TEST(SoundFormats, AFolderAndASetTakeTheirFormatFromTheOption) {
    TempFolder dir;
    CliRun r =
        RunTool({"render", "ぽん", "ぴっ", "--seed", "2", "--format", "flac", "--out-dir", dir.File("f")});
    ASSERT_EQ(r.code, 0) << r.err;
    // The names are expected in sorted order, not in the order of the command line: ぴ comes before
    // ぽ.
    EXPECT_EQ(FolderEntries(dir.File("f")), (std::vector<std::string>{"ぴっ.flac", "ぽん.flac"}));
    EXPECT_TRUE(Decode(dir.File("f/ぽん.flac")).samples ==
                WaveSamples(RunTool({"render", "ぽん", "--seed", "2", "-o", "-"}).out, 16));

    const std::string set = dir.File("game.pmrset");
    // Each line holds a name, a tab and a sound. The name becomes the file name, and the ending
    // comes from --format.
    const std::string lines = "jump\tぴょん.1S1\ncoin\tちゃりーん.1R22S2\n";
    WriteWholeFile(set, std::vector<std::uint8_t>(lines.begin(), lines.end()));
    r = RunTool({"render", "--set", set, "--format", "ogg", "--out-dir", dir.File("o")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(FolderEntries(dir.File("o")), (std::vector<std::string>{"coin.ogg", "jump.ogg"}));
    // The rate has to come from the coin line itself, since the command line gives none and the
    // default is 44100.
    EXPECT_EQ(Decode(dir.File("o/coin.ogg")).rateHz, 22050);

    // The first is an unknown format. The second names a known one together with -o, where the
    // file name already chooses the format.
    for (const std::vector<std::string>& refused :
         {std::vector<std::string>{"render", "ぽん", "--format", "mp3", "--out-dir", dir.File("x")},
          std::vector<std::string>{"render", "ぽん", "--format", "flac", "-o", dir.File("x.flac")}}) {
        CliRun bad = RunTool(refused);
        EXPECT_EQ(bad.code, 2) << bad.err;
        EXPECT_NE(bad.err.find("--format"), std::string::npos) << bad.err;
    }
    // Neither x nor x.flac may be there: a refused command makes no folder and no file.
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"f", "game.pmrset", "o"}));
}

// Writes the shorts as 16-bit bytes, low byte first, and has MeasureLevel read them, so 8-bit
// sounds are measured through their widened samples too. For example -2 becomes FE FF. Because the
// shifted value of a negative short is still negative, both halves are masked to one byte.
SoundLevel LevelOf(const std::vector<short>& samples, int rateHz) {
    std::vector<std::uint8_t> bytes;
    for (short v : samples) {
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    SoundLevel level;
    EXPECT_FALSE(MeasureLevel({bytes.data(), samples.size(), 16, rateHz}, level));
    return level;
}

TEST(SoundFormats, LevellingScalesEachSoundToTheLoudnessWithoutClipping) {
    TempFolder dir;
    // Long and short, loud and quiet, both widths; the 8-bit sound's samples as shorts.
    const std::vector<std::vector<std::string>> sounds = {
        {"どかーん", "--seed", "3"},
        {"ぴっ", "--length-scale", "0", "--volume", "20"},
        {"ちゃりーん", "--bits", "8", "--rate", "22050", "--volume", "50"},
        {"ざざざ", "--rate", "11025"}};
    for (const double target : {-16.0, -1.0}) {
        for (const std::vector<std::string>& sound : sounds) {
            std::vector<std::string> plain = {"render"}, levelled = {"render"};
            plain.insert(plain.end(), sound.begin(), sound.end());
            levelled.insert(levelled.end(), sound.begin(), sound.end());
            plain.insert(plain.end(), {"-o", "-"});
            levelled.insert(levelled.end(), {"--loudness", std::to_string(target), "-o", dir.File("l.wav")});
            CliRun original = RunTool(plain), r = RunTool(levelled);
            ASSERT_EQ(r.code, 0) << r.err;
            const std::string image = ReadWholeText(dir.File("l.wav"));
            ASSERT_EQ(image.size(), original.out.size());
            // Levelling may change only the samples: an equal header means the same rate, width
            // and data size.
            EXPECT_EQ(image.substr(0, 44), original.out.substr(0, 44)) << sound[0];
            const int bits = image[34];
            const std::vector<short> plainBefore = WaveSamples(original.out, bits);
            const std::vector<short> plainAfter = WaveSamples(image, bits);
            // SoundLevel needs the true rate, which is worked out from the table above: only the
            // last sound ends with "11025", the 8-bit one runs at 22050 and the rest at the
            // default. A new sound with another rate needs a change here as well.
            const int rateHz = sound.back() == "11025" ? 11025 : bits == 8 ? 22050 : 44100;
            const SoundLevel level = LevelOf(plainAfter, rateHz);
            // A target can be too loud for a sound's peaks. The tool then has to say so and stay
            // below the target; without that message the target must be met within 0.3.
            if (r.err.find("louder would clip") == std::string::npos) {
                EXPECT_NEAR(level.loudnessLufs, target, 0.3) << sound[0] << " " << target;
            } else {
                EXPECT_LT(level.loudnessLufs, target) << sound[0];
            }
            // One gain for every sample: a limiter would bend the loudest ones. The render's 8-bit
            // silence is 127, one step below the format's middle, and the gain keeps it there.
            std::vector<short> before = plainBefore, after = plainAfter;
            if (bits == 8)
                for (std::size_t k = 0; k < before.size(); ++k) {
                    // Moves the 8-bit silence, which WaveSamples gives as -256, to 0, the one
                    // value that no gain changes. Without this shift, before and after would not
                    // be in one fixed ratio.
                    before[k] = static_cast<short>(before[k] + 256);
                    after[k] = static_cast<short>(after[k] + 256);
                }
            // The gain is read from the sample farthest from zero, where rounding to whole steps
            // distorts the ratio least. The sound must not be all silence, or the division below
            // is by 0.
            std::size_t loudest = 0;
            for (std::size_t k = 0; k < before.size(); ++k)
                if (std::abs(before[k]) > std::abs(before[loudest]))
                    loudest = k;
            const double gain = double(after[loudest]) / before[loudest];
            const double step = bits == 8 ? 256 : 1;
            // Allows one step for the rounding of the sample itself and up to two more as it gets
            // louder, because the gain comes from a rounded sample too. A sample of 16384 may be
            // off by 1 + 0.5 * 2 = 2 steps, which is 2 at 16 bits and 512 at 8 bits.
            for (std::size_t k = 0; k < before.size(); ++k)
                ASSERT_NEAR(after[k], before[k] * gain, step * (1 + std::abs(before[k]) / 32768.0 * 2))
                    << sound[0] << " sample " << k;
        }
    }
}

TEST(SoundFormats, LevellingLeavesSilenceAndRefusesOtherValues) {
    TempFolder dir;
    // No gain can bring silence to a loudness, so the tool reports it, ends with code 0 and leaves
    // the bytes as they would be without the option.
    CliRun silent =
        RunTool({"render", "ぽん", "--volume", "0", "--seed", "1", "--loudness", "-16", "-o", "-"});
    EXPECT_EQ(silent.code, 0);
    EXPECT_NE(silent.err.find("silent, not levelled"), std::string::npos) << silent.err;
    EXPECT_EQ(silent.out, RunTool({"render", "ぽん", "--volume", "0", "--seed", "1", "-o", "-"}).out);

    CliRun set = RunTool(
        {"render", "ぽん", "ぴっ", "--loudness", "-20", "--format", "flac", "--out-dir", dir.File("f")});
    ASSERT_EQ(set.code, 0) << set.err;
    // Levelling also has to work in a folder render with an encoded format, so the loudness is
    // measured on the decoded FLAC samples, at the default rate of 44100.
    EXPECT_NEAR(LevelOf(Decode(dir.File("f/ぽん.flac")).samples, 44100).loudnessLufs, -20, 0.3);

    // Besides plain words and values out of range, the list has a number with text after it, an
    // empty value, and "nan", which common number parsers accept and which compares false with any
    // limit.
    for (const char* value : {"x", "-80", "1", "", "-16dB", "nan"}) {
        CliRun bad = RunTool({"render", "ぽん", "--loudness", value, "-o", "-"});
        EXPECT_EQ(bad.code, 2) << value;
        EXPECT_NE(bad.err.find("--loudness must be"), std::string::npos) << bad.err;
        EXPECT_EQ(bad.out, "");
    }
}

}  // namespace
