// The C API with random settings and random bytes as its UTF-8 text: every call gives one of its
// statuses, and a rendered sound is a whole WAVE image of the length its settings ask for.
#include <pomuron/pomuron.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

std::int32_t Take32(const std::uint8_t*& data, std::size_t& size) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4 && size > 0; ++i, ++data, --size)
        v |= static_cast<std::uint32_t>(*data) << (8 * i);
    return static_cast<std::int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pomuron_settings s;
    Require(pomuron_settings_init(&s, sizeof s) == POMURON_OK);
    // A flag byte chooses which fields take raw values (anything at all) and which stay near
    // their ranges, so that both the refusals and the renders are reached.
    const std::uint8_t flags = size > 0 ? data[0] : 0;
    if (size > 0) {
        ++data;
        --size;
    }
    std::int32_t* fields[] = {&s.length_scale, &s.length_ms, &s.volume, &s.intonation, &s.pitch};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const std::int32_t v = Take32(data, size);
        *fields[i] = (flags >> i) & 1 ? v : static_cast<std::int32_t>(static_cast<std::uint32_t>(v) % 102);
    }
    s.length_ms = (flags & 2) ? s.length_ms : s.length_ms * 20;  // 0 to 2020 ms near its range
    const std::int32_t format = Take32(data, size);
    static constexpr std::int32_t kRates[] = {11025, 22050, 44100, 48000};
    s.rate_hz = (flags & 32) ? format : kRates[static_cast<std::uint32_t>(format) % 4];
    s.bits = (flags & 64) ? Take32(data, size) : ((format >> 8) & 1 ? 8 : 16);
    s.seed = static_cast<std::uint32_t>(Take32(data, size));
    const std::string text(reinterpret_cast<const char*>(data), size);  // may hold a NUL: read up to it
    s.text = text.c_str();

    pomuron_sound* sound = nullptr;
    const pomuron_status status = pomuron_render(&s, &sound);
    Require(status >= POMURON_OK && status <= POMURON_INVALID_ARGUMENT && status != POMURON_CANCELLED);
    Require((status == POMURON_OK) == (sound != nullptr));
    Require(std::strlen(pomuron_status_message(status)) > 0);
    if (sound) {
        const std::uint8_t* wave = nullptr;
        std::size_t waveSize = 0, count = 0;
        const void* samples = nullptr;
        std::int32_t bits = 0, rate = 0;
        Require(pomuron_sound_wave(sound, &wave, &waveSize) == POMURON_OK);
        Require(pomuron_sound_samples(sound, &samples, &count, &bits, &rate) == POMURON_OK);
        Require(waveSize >= 44 && std::memcmp(wave, "RIFF", 4) == 0 && samples == wave + 44);
        Require(waveSize - 44 == count * static_cast<std::size_t>(bits / 8));
        Require(bits == s.bits && rate == s.rate_hz);
        pomuron_sound_free(sound);
    }

    std::size_t codes = 0;
    std::int32_t first[4];
    const pomuron_status decoded = pomuron_decode(s.text, first, std::size(first), &codes);
    Require(decoded >= POMURON_OK && decoded <= POMURON_NOT_A_SOUND);
    Require(decoded != POMURON_OK || (codes >= 1 && (codes > 4 || first[codes - 1] == 1024)));
    if (flags & 128) {
        static double pitch[POMURON_CURVE_POINTS];
        const pomuron_status drawn = pomuron_curves(&s, pitch, nullptr, nullptr, nullptr);
        Require(drawn == POMURON_OK || drawn == POMURON_OUT_OF_RANGE || decoded == drawn);
    }
    return 0;
}
