/*
 * Works out how many samples a sound has and builds the WAVE header in front of them. Configure
 * only records the format and the count; CreateImage turns them into an allocation and a header,
 * so it must come second. The dataSize it sets is the bound that PutSample and SamplesLeft rely
 * on.
 */
#include "engine/WaveBuffer.h"

#include <climits>
#include <cstring>
#include <new>

#include "base/Trace.h"

namespace {

constexpr int kRatesHz[] = {11025, 22050, 44100};

// The most samples whose 16-bit data and header still fit a 32-bit signed size: a whole number.
constexpr int kMaxWholeSamples = (INT_MAX - WaveBuffer::kHeaderSize) / 2;
// (2147483647 - 44) / 2 gives 1073741801 samples, which a double holds exactly. Configure can
// therefore clamp before it converts to int, where an out-of-range value would be undefined.
constexpr double kMaxSampleCount = kMaxWholeSamples;

// Shifting the bytes out gives the little-endian order of RIFF on any processor: 44100, or 0xAC44,
// is stored as 44 AC 00 00.
void Put32(std::uint8_t* at, std::uint32_t v) {
    at[0] = static_cast<std::uint8_t>(v & 0xFFu);
    at[1] = static_cast<std::uint8_t>((v >> 8) & 0xFFu);
    at[2] = static_cast<std::uint8_t>((v >> 16) & 0xFFu);
    at[3] = static_cast<std::uint8_t>(v >> 24);
}

void Put16(std::uint8_t* at, std::uint16_t v) {
    at[0] = static_cast<std::uint8_t>(v & 0xFFu);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

int WaveBuffer::RateHz(int rateIndex) {
    return rateIndex >= 0 && rateIndex <= 2 ? kRatesHz[rateIndex] : kRatesHz[0];
}

void WaveBuffer::Reset() {
    image.reset();
    writePos = 0;
    dataSize = 0;
    sampleRate = 0;
    bytesPerSample = 0;
    imageSize = 0;
    volumeFactor = 1.0;
    sampleCount = 0;
}

// Leaves an earlier image, its size and the write position as they were, so no sample may be
// stored between this call and CreateImage.
void WaveBuffer::Configure(double seconds, int rateIndex, int bytes, double volume) {
    sampleRate = RateHz(rateIndex);
    bytesPerSample = bytes;
    volumeFactor = volume;
    double count = sampleRate * seconds;
    // The pipeline refuses lengths that get near either bound; this only keeps the image sizes
    // defined for any caller (NaN and negative lengths give no samples).
    if (!(count >= 0.0))
        count = 0.0;
    if (count > kMaxSampleCount)
        count = kMaxSampleCount;
    // A fraction of a sample is dropped: 0.25 s at 11025 Hz is 2756.25, stored as 2756.
    sampleCount = static_cast<int>(count);
    trace::Printf("rate:%d  depth:%d  length:%d\n", sampleRate, bytesPerSample, sampleCount);
}

int WaveBuffer::CreateImage() {
    image.reset();
    writePos = 0;
    dataSize = 0;
    imageSize = 0;
    if (bytesPerSample != 1 && bytesPerSample != 2)
        return 0;
    int data = sampleCount * bytesPerSample;
    int size = kHeaderSize + data;
    // The sample bytes are not initialised, so they mean nothing until the sample loop has written
    // them.
    image.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size)]);
    if (!image)
        return 0;
    dataSize = data;
    imageSize = size;

    std::uint8_t* h = image.get();
    const int blockAlign = bytesPerSample;  // mono
    std::memcpy(h + 0, "RIFF", 4);
    // RIFF does not count its first 8 bytes: 100 samples of 16 bits make an image of 244 bytes and
    // a field of 236.
    Put32(h + 4, static_cast<std::uint32_t>(imageSize - 8));
    std::memcpy(h + 8, "WAVE", 4);
    std::memcpy(h + 12, "fmt ", 4);
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, 1);  // channels
    Put32(h + 24, static_cast<std::uint32_t>(sampleRate));
    Put32(h + 28, static_cast<std::uint32_t>(sampleRate * blockAlign));
    Put16(h + 32, static_cast<std::uint16_t>(blockAlign));
    Put16(h + 34, static_cast<std::uint16_t>(bytesPerSample * 8));
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, static_cast<std::uint32_t>(dataSize));

    trace::Printf("%d %d\n", kHeaderSize, imageSize);
    return 1;
}
