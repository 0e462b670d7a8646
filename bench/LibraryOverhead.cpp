// One render of a sound, either straight through the engine (the settings rules, then
// RenderSound, as the tool makes it) or through the C API, for bench/library to count the
// instructions of each under callgrind.
//   pomuron-lib-overhead direct|api [TEXT [LENGTH_SCALE]]
#include <pomuron/pomuron.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "document/RenderRules.h"
#include "document/SettingsModel.h"
#include "engine/RenderPipeline.h"
#include "engine/WaveBuffer.h"

namespace {

class BenchSettings : public SettingsModel {
public:
    BenchSettings() { ResetToNew(); }
};

// Converts UTF-8 hiragana to CP932 for the direct path the way the library's table would: the
// conversion is part of what the C API does and is counted there.
std::string Cp932Of(const char* utf8) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p;) {
        // Hiragana U+3041 to U+3093 are 3 bytes in UTF-8 and 0x829F to 0x82F1 in CP932.
        unsigned c = ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
        unsigned code = 0x829F + (c - 0x3041);
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
        p += 3;
    }
    return out;
}

__attribute__((noinline)) std::size_t DirectRender(const char* text, int lengthScale) {
    BenchSettings settings;
    settings.SetText(Cp932Of(text).c_str());
    settings.SetLengthScale(lengthScale);
    WaveBuffer wave;
    RenderOutcome outcome = RenderSound(MakeRenderParams(settings.Settings(), 1), wave);
    return outcome.status == RenderStatus::Complete ? static_cast<std::size_t>(wave.ImageSize()) : 0;
}

__attribute__((noinline)) std::size_t ApiRender(const char* text, int lengthScale) {
    pomuron_settings s;
    pomuron_settings_init(&s, sizeof s);
    s.text = text;
    s.length_scale = lengthScale;
    s.seed = 1;
    pomuron_sound* sound = nullptr;
    if (pomuron_render(&s, &sound) != POMURON_OK)
        return 0;
    const std::uint8_t* wave = nullptr;
    std::size_t size = 0;
    pomuron_sound_wave(sound, &wave, &size);
    pomuron_sound_free(sound);
    return size;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4 || (std::strcmp(argv[1], "direct") != 0 && std::strcmp(argv[1], "api") != 0)) {
        std::fprintf(stderr, "usage: pomuron-lib-overhead direct|api [HIRAGANA [LENGTH_SCALE]]\n");
        return 2;
    }
    const char* text = argc > 2 ? argv[2] : "あかさたな";
    const int scale = argc > 3 ? std::atoi(argv[3]) : 50;
    const std::size_t size =
        std::strcmp(argv[1], "direct") == 0 ? DirectRender(text, scale) : ApiRender(text, scale);
    std::printf("%zu\n", size);
    return size > 0 ? 0 : 1;
}
