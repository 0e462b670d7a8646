// The C API's words: sounds suggested and varied by the word generator, and romaji made kana.
#include <cstring>
#include <new>
#include <string>

#include "document/SoundIdeas.h"
#include "document/SynthSettings.h"
#include "kana/RomajiConverter.h"
#include "kana/WordGenerator.h"
#include "lib/PomuronShared.h"
#include "lib/TextCp932.h"
#include "pomuron/pomuron.h"

using capi::Guarded;
using capi::kFirstSettingsSize;
using capi::LibrarySettings;
using capi::PutSettings;
using capi::PutText;
using capi::ReadRecord;

// Draws new or varied sounds from a seeded generator for C callers, and turns romaji into kana.
// The struct keeps the generator between calls, so the order of suggest and vary calls on one
// object decides what each gives. Both get a record with Shift-JIS text, bring that text to UTF-8
// and let PutSettings fill the caller's struct and word buffer. The romaji call needs no such
// object.
struct pomuron_ideas {
    explicit pomuron_ideas(std::uint32_t seed) : generator(seed) {}
    WordGenerator generator;
};

extern "C" {

pomuron_status pomuron_ideas_new(uint32_t seed, pomuron_ideas** ideas) {
    if (ideas == nullptr)
        return POMURON_INVALID_ARGUMENT;
    *ideas = new (std::nothrow) pomuron_ideas(seed);
    // The nothrow new yields null when memory runs out, so *ideas is then null beside the status.
    return *ideas ? POMURON_OK : POMURON_OUT_OF_MEMORY;
}

void pomuron_ideas_free(pomuron_ideas* ideas) {
    delete ideas;
}

pomuron_status pomuron_suggest(pomuron_ideas* ideas, pomuron_settings* out, char* word,
                               size_t word_capacity) {
    // Refused arguments return before the generator is used, so they do not disturb its sequence.
    if (ideas == nullptr || out == nullptr || out->struct_size < kFirstSettingsSize ||
        (word == nullptr && word_capacity > 0))
        return POMURON_INVALID_ARGUMENT;
    return Guarded([&] {
        const SynthSettings made = SuggestSound(ideas->generator);
        // strnlen stops at the array's size, so a text that fills the field without a NUL is still
        // read within it.
        std::string utf8;
        // The generator makes only kana, which the table always holds.
        Cp932ToUtf8ByTable(std::string(made.text, strnlen(made.text, sizeof made.text)), utf8);
        return PutSettings(made, utf8, 0, out, word, word_capacity);
    });
}

pomuron_status pomuron_vary(pomuron_ideas* ideas, const pomuron_settings* current, pomuron_settings* out,
                            char* word, size_t word_capacity) {
    if (ideas == nullptr || out == nullptr || out->struct_size < kFirstSettingsSize ||
        (word == nullptr && word_capacity > 0))
        return POMURON_INVALID_ARGUMENT;
    return Guarded([&] {
        pomuron_settings s;
        LibrarySettings record;
        // A current sound that ReadRecord refuses returns here, before VarySound touches the
        // generator. A failure in PutSettings comes after it, so a retry with a larger buffer
        // continues the sequence instead of repeating the variation.
        if (pomuron_status status = ReadRecord(current, s, record))
            return status;
        const std::string given = s.text;  // before word, which may be current's text, is written
        const SynthSettings made = VarySound(record.Settings(), ideas->generator);
        const std::string cp932(made.text, strnlen(made.text, sizeof made.text));
        // Several code points can share one code, and the way back picks the lowest; tag
        // characters leave no bytes at all. A round trip could therefore alter a text that
        // VarySound left alone.
        std::string utf8 = given;
        // An unchanged text keeps the caller's own characters.
        if (cp932 != record.GetText() && !Cp932ToUtf8ByTable(cp932, utf8))
            return POMURON_NOT_SHIFT_JIS;
        // The seed comes from the local s, since out may be the same struct as current.
        return PutSettings(made, utf8, s.seed, out, word, word_capacity);
    });
}

pomuron_status pomuron_romaji(const char* romaji, int32_t katakana, char* kana, size_t capacity,
                              size_t* place) {
    if (romaji == nullptr || (kana == nullptr && capacity > 0))
        return POMURON_INVALID_ARGUMENT;
    return Guarded([&] {
        const RomajiResult result = ConvertRomaji(romaji, katakana != 0);
        // Set before the failure returns, so the caller learns where reading stopped: 6 for the q
        // in dokkaqn. With NO_ROOM it is 0, as the romaji itself was fine.
        if (place)
            *place = result.ok ? 0 : result.letter;
        if (!result.ok)
            return POMURON_NOT_A_KANA;
        std::string utf8;
        // Romaji makes only kana, which the table always holds.
        Cp932ToUtf8ByTable(result.text, utf8);
        return PutText(utf8, kana, capacity);
    });
}

}  // extern "C"
