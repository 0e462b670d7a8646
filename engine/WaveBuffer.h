#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

// One sound as a complete RIFF/WAVE image in memory: a 44-byte header and mono PCM samples,
// 8-bit or 16-bit. The same bytes are played from memory and written to files.
// Life: empty -> Configure -> CreateImage -> the render loop (RenderLoop.h) fills the samples
// (complete, or partly filled if cancelled).
class WaveBuffer {
public:
    static constexpr int kHeaderSize = 44;

    WaveBuffer() = default;
    WaveBuffer(const WaveBuffer&) = delete;
    WaveBuffer& operator=(const WaveBuffer&) = delete;

    // Releases the image and returns every field to its constructed value.
    void Reset();
    // Rate index 0, 1, 2 = 11025, 22050, 44100 Hz; any other index 11025 Hz. Traces the format.
    void Configure(double lengthSeconds, int rateIndex, int bytesPerSample, double volumeFactor);
    // The sample rate that Configure gives a rate index.
    static int RateHz(int rateIndex);
    // Allocates the image and writes its header; 1 on success. 0, with no image, for a
    // configuration that cannot be encoded (bytes per sample not 1 or 2), which the render
    // pipeline refuses before it gets here.
    int CreateImage();

    // Encodes x at the write position: clamped to -1..1, NaN and infinities as silence.
    // Ignored once the image is full, so the image is never written outside its bounds.
    void PutSample(double x) {
        if (writePos >= dataSize)
            return;
        std::uint8_t* at = image.get() + kHeaderSize + writePos;
        if (bytesPerSample == 1) {
            at[0] = EncodeSample8(x);
        } else {
            std::uint16_t word = static_cast<std::uint16_t>(EncodeSample16(x));
            at[0] = static_cast<std::uint8_t>(word & 0xFFu);
            at[1] = static_cast<std::uint8_t>(word >> 8);
        }
        writePos += bytesPerSample;
    }

    // For a loop that stores samples itself, in the encoding of PutSample: where the next
    // sample goes, how many still fit, and the count it has stored there.
    std::uint8_t* NextSample() { return image.get() + kHeaderSize + writePos; }
    int SamplesLeft() const { return bytesPerSample > 0 ? (dataSize - writePos) / bytesPerSample : 0; }
    void Stored(int count) { writePos += count * bytesPerSample; }

    const std::uint8_t* Image() const { return image.get(); }
    int ImageSize() const { return imageSize; }
    int SampleCount() const { return sampleCount; }
    int SampleRate() const { return sampleRate; }
    int BytesPerSample() const { return bytesPerSample; }
    double VolumeFactor() const { return volumeFactor; }

    // The stored forms of a sample value: x * 32767 truncated, after saturating x to -1..1
    // (wrapping would turn overshoots into clicks); NaN and infinities are silence.
    static std::uint8_t EncodeSample8(double x) { return static_cast<std::uint8_t>(Scaled(x) / 256 + 127); }
    static std::int16_t EncodeSample16(double x) { return static_cast<std::int16_t>(Scaled(x)); }

private:
    // x * 32767 truncated, after saturating x to -1..1: wrapping would turn overshoots into clicks.
    // Once per sample, so without branches where the processor allows it.
    static int Scaled(double x) {
#if defined(__SSE2__)
        const __m128d v = _mm_set_sd(x);
        const __m128d finite = _mm_cmple_sd(_mm_andnot_pd(_mm_set_sd(-0.0), v), _mm_set_sd(DBL_MAX));
        __m128d y = _mm_and_pd(v, finite);  // NaN and infinities become 0.0
        y = _mm_min_sd(_mm_max_sd(y, _mm_set_sd(-1.0)), _mm_set_sd(1.0));
        return _mm_cvttsd_si32(_mm_mul_sd(y, _mm_set_sd(32767.0)));
#else
        if (!std::isfinite(x))
            return 0;
        x = x < -1.0 ? -1.0 : x;
        x = x > 1.0 ? 1.0 : x;
        return static_cast<int>(x * 32767.0);
#endif
    }

    int writePos = 0;
    int dataSize = 0;
    std::unique_ptr<std::uint8_t[]> image;
    int sampleRate = 0;
    int bytesPerSample = 0;
    int imageSize = 0;
    double volumeFactor = 1.0;
    int sampleCount = 0;
};
