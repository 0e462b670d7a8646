// Renders that must never change: a seed fixes every byte of a sound, in this build and in
// every later one. The fingerprints were taken from the straightforward per-sample loop;
// PlainRender is that loop, so a faster render loop is checked against it byte for byte, with
// the first differing sample reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "WaveTestSupport.h"
#include "engine/RenderPipeline.h"
#include "kana/AmplitudeReader.h"
#include "kana/KanaDecoder.h"
#include "kana/OnsetReader.h"
#include "kana/PitchReader.h"
#include "kana/WaveformReader.h"
#include "support/KanaText.h"

using namespace wavetest;

namespace {

constexpr const char* kForty =
    "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらり";

// One sound's parameters and the 64-bit fingerprint of its whole image. The name also forms the
// golden file's name and the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct GoldenCase {
    const char* name;
    const char* text;
    double seconds;
    int rateIndex, bytesPerSample;
    double pitch, intonation, volume;
    std::uint32_t seed;
    std::uint64_t fingerprint;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case's name in its
// output instead of the struct's raw bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

// A fingerprint belongs to all the other values in its row, so changing any of them needs a new
// fingerprint and a new block file. Both tests also require each text to render as Complete.
const GoldenCase kCases[] = {
    {"vowels_ramps", "あいうえおなまやらわ", 2.5, 2, 2, 1, 1, 1, 1, 0x68700c11cea064c6ull},
    {"sines", "ぱぴぷぺぽ", 1.25, 2, 2, 1, 1, 1, 1, 0x7304a7263bf17659ull},
    {"sines_18s", "ぱぴぷぺぽ", 18.0, 2, 2, 1, 1, 1, 1, 0x8f0e615018b3ee83ull},
    {"noise", "さざしゃじゃだ", 1.75, 2, 2, 1, 1, 1, 1, 0xe6e96711c4e72d6aull},
    {"forty_18s", kForty, 18.0, 2, 2, 1, 1, 1, 1, 0x324e40de09141f8ull},
    {"yoon_grains", "かきゃぎゃちゃぢゃにゃひゃびゃぴゃみゃりゃたばは", 3.5, 2, 2, 1, 1, 1, 7,
     0xdc5ef98c1de63113ull},
    {"marks", "っかーんがっぽんんあーあ", 2.0, 1, 2, 1, 1, 1, 3, 0xc84d040f1abfaba0ull},
    {"low_pitch_wide", "ぴゅーん", 1.0, 2, 2, 0.01, 2.0, 0.37, 5, 0xd12d027959189a25ull},
    {"vowels_ramps_8bit", "あいうえおなまやらわ", 2.5, 0, 1, 1, 1, 1, 1, 0x1d2d5f90ff6d80e8ull},
    {"noise_8bit", "さざしゃじゃだ", 1.75, 0, 1, 1, 1, 1, 1, 0xc2e83773026569baull},
    {"forty_8bit", kForty, 18.0, 0, 1, 1, 1, 1, 1, 0xd0377358b6df949aull},
    {"short_low_rate", "かきくけこさし", 0.1, 0, 2, 1, 1, 1, 2, 0xcbb1660f285ccceull},
    {"rejected_part_way", "かっーか", 1.0, 2, 2, 1, 1, 1, 1, 0x82b95e360768764eull},
};

RenderParams ParamsOf(const GoldenCase& c) {
    RenderParams p;
    p.text = Sjis(c.text);
    p.lengthSeconds = c.seconds;
    p.rateIndex = c.rateIndex;
    p.bytesPerSample = c.bytesPerSample;
    p.pitchFactor = c.pitch;
    p.intonationFactor = c.intonation;
    p.volumeFactor = c.volume;
    p.seed = c.seed;
    return p;
}

std::uint64_t Fingerprint(const WaveBuffer& wave) {  // FNV-1a over the whole image
    std::uint64_t h = 14695981039346656037ull;
    // FNV-1a takes the exclusive or first and multiplies after it; the other order gives different
    // values. The product wraps modulo 2^64. The header is hashed too, so a change there shows
    // even when the samples are equal.
    for (int i = 0; i < wave.ImageSize(); ++i)
        h = (h ^ wave.Image()[i]) * 1099511628211ull;
    return h;
}

// The same sounds block by block, so that a change can be found in time: the header, then each
// run of kBlockSamples samples, each with a 32-bit FNV-1a fingerprint, one a line in
// tests/engine/golden/NAME.txt. tests/engine/write-golden-blocks writes the files afresh.
constexpr int kBlockSamples = 256;

std::vector<std::uint32_t> BlockFingerprints(const WaveBuffer& wave) {
    std::vector<std::uint32_t> blocks;
    const std::size_t blockBytes = static_cast<std::size_t>(kBlockSamples * wave.BytesPerSample());
    const std::size_t size = static_cast<std::size_t>(wave.ImageSize());
    std::size_t from = 0;
    while (from < size) {
        // The header is a block by itself, so block 1 starts at sample 0 and the others on whole
        // samples. With two bytes per sample a block is 512 bytes; the last one may be shorter.
        const std::size_t to = from == 0 ? WaveBuffer::kHeaderSize : std::min(size, from + blockBytes);
        std::uint32_t h = 2166136261u;
        for (std::size_t k = from; k < to; ++k)
            h = (h ^ wave.Image()[k]) * 16777619u;
        blocks.push_back(h);
        from = to;
    }
    return blocks;
}

std::string GoldenFile(const GoldenCase& c) {
    return std::string(POMURON_GOLDEN_DIR) + "/" + c.name + ".txt";
}

// Empty when every block matches its golden fingerprint; otherwise the first block that does
// not, by its samples and their times.
std::string FirstChangedBlock(const GoldenCase& c, const WaveBuffer& wave) {
    std::ifstream in(GoldenFile(c));
    if (!in)
        return "no golden blocks in " + GoldenFile(c);
    std::vector<std::uint32_t> golden;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            golden.push_back(static_cast<std::uint32_t>(std::stoul(line, nullptr, 16)));
    const std::vector<std::uint32_t> blocks = BlockFingerprints(wave);
    // Running to the longer of the two lists also finds a sound that only got longer or shorter,
    // but a differing block before that point is reported first.
    for (std::size_t b = 0; b < std::max(blocks.size(), golden.size()); ++b) {
        if (b < blocks.size() && b < golden.size() && blocks[b] == golden[b])
            continue;
        if (b == 0)
            return "the header differs";
        // Block 0 matched to get here, so neither list is empty and taking off the header's block
        // cannot wrap below zero.
        if (b >= blocks.size() || b >= golden.size())
            return "the sound is " + std::to_string(blocks.size() - 1) + " blocks long, not " +
                   std::to_string(golden.size() - 1);
        // Block 0 is the header, so block b starts at sample (b - 1) * 256: block 3 covers samples
        // 512 to 767. The last block is cut at the sample count.
        const long first = static_cast<long>(b - 1) * kBlockSamples;
        const long last = std::min<long>(first + kBlockSamples, wave.SampleCount()) - 1;
        char text[200];
        std::snprintf(text, sizeof text, "the first difference is in samples %ld to %ld (%.4f s to %.4f s)",
                      first, last, static_cast<double>(first) / wave.SampleRate(),
                      static_cast<double>(last) / wave.SampleRate());
        return text;
    }
    return {};
}

void WriteGoldenBlocks(const GoldenCase& c, const WaveBuffer& wave) {
    std::ofstream out(GoldenFile(c), std::ios::trunc);
    // FirstChangedBlock skips lines that start with '#', so this heading is not read as a
    // fingerprint.
    out << "# " << c.name << ": the header, then blocks of " << kBlockSamples
        << " samples; FNV-1a 32-bit, written by tests/engine/write-golden-blocks\n";
    char line[16];
    for (std::uint32_t h : BlockFingerprints(wave)) {
        std::snprintf(line, sizeof line, "%08x\n", h);
        out << line;
    }
}

// The pipeline in its plainest form: the four readers one after the other, then the plain loop.
void ReferenceRender(const RenderParams& p, WaveBuffer& wave) {
    // ASSERT_TRUE returns from the function when it fails, which is why the result goes into a
    // parameter and the return type is void.
    auto sequence = KanaDecoder().Decode(p.text.c_str());
    ASSERT_TRUE(sequence);
    SoundCurves curves;
    PitchReader pitchReader;
    // Both factors have to be set before pitchReader runs below, since the pitch curve is made
    // there.
    pitchReader.SetPitchFactor(p.pitchFactor);
    pitchReader.SetIntonationFactor(p.intonationFactor);
    AmplitudeReader().Run(*sequence, curves.amplitude);
    WaveformReader().Run(*sequence, curves.waveform);
    OnsetReader().Run(*sequence, curves.onset);
    pitchReader.Run(*sequence, curves.pitch);
    // The image is created from the configured length, rate and sample width, so Configure comes
    // first, and PlainRender needs both the image and the four finished curves.
    wave.Configure(p.lengthSeconds, p.rateIndex, p.bytesPerSample, p.volumeFactor);
    wave.CreateImage();
    PlainRender(curves, wave, p.seed);
}

class GoldenRender : public ::testing::TestWithParam<GoldenCase> {};

// No stored fingerprint is used here. If this passes while NeverChangesForItsSeed fails, look
// first at what both renders share, such as the decoder, the readers and WaveBuffer, rather than
// at the fast loop.
TEST_P(GoldenRender, MatchesTheReferenceLoopByteForByte) {
    const GoldenCase& c = GetParam();
    WaveBuffer fast, reference;
    ASSERT_EQ(RenderSound(ParamsOf(c), fast).status, RenderStatus::Complete);
    ReferenceRender(ParamsOf(c), reference);
    EXPECT_EQ(FirstDifference(Bytes(reference), Bytes(fast), fast.BytesPerSample(), fast.SampleRate()), "");
}

TEST_P(GoldenRender, NeverChangesForItsSeed) {
    const GoldenCase& c = GetParam();
    WaveBuffer wave;
    ASSERT_EQ(RenderSound(ParamsOf(c), wave).status, RenderStatus::Complete);
    // With the variable set, the block file is rewritten before it is compared, so the blocks then
    // match. The fingerprint in kCases is not rewritten: a changed sound still fails below, and
    // the message prints the new value in the form the table uses.
    if (std::getenv("POMURON_WRITE_GOLDEN_BLOCKS"))
        WriteGoldenBlocks(c, wave);
    const std::string where = FirstChangedBlock(c, wave);
    EXPECT_EQ(Fingerprint(wave), c.fingerprint) << std::hex << "0x" << Fingerprint(wave) << "ull; "
                                                << (where.empty() ? "every block matches" : where);
    EXPECT_EQ(where, "");
}

// Each test ends in its case's name rather than an index, so a single sound can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(Sounds, GoldenRender, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
