// The C API over the engine: each call converts its text, applies the window's settings rules
// and renders, all in objects of its own. Nothing here is shared between calls. This file holds
// the statuses, the version, the watch, the settings, the render and the sound; the links are in
// PomuronLinks.cpp, the suggested and varied sounds and romaji in PomuronWords.cpp.
#include "pomuron/pomuron.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "document/RenderRules.h"
#include "document/SettingsModel.h"
#include "document/SynthSettings.h"
#include "engine/RenderPipeline.h"
#include "engine/WaveBuffer.h"
#include "kana/KanaDecoder.h"
#include "lib/PomuronShared.h"
#include "lib/TextCp932.h"

#if defined(__FAST_MATH__)
#error "the sound's bytes depend on exact floating-point arithmetic: build without fast math"
#endif

// A render gets the addresses of these fields, so the watch must outlive it. own and current start
// out equal; cancelling stores null in current, which own never is. Nothing here sets current
// back, so a cancelled watch stays cancelled and a later render needs a new one.
struct pomuron_watch {
    // The render stops as soon as current no longer equals own (the engine's job watch).
    const void* own = this;
    std::atomic<const void*> current{this};
    std::atomic<int> progress{0};  // written by the render's thread, read by any
};

// Owns the wave image. The pointers that pomuron_sound_wave and pomuron_sound_samples hand out
// lead into it, and end with pomuron_sound_free.
struct pomuron_sound {
    WaveBuffer wave;
    bool readWhole = false;
};

// pomuron_curves fills the caller's arrays by the public number but reads the engine's curves, so
// the two must agree.
static_assert(POMURON_CURVE_POINTS == kCurvePoints);

using capi::Guarded;
using capi::kFirstSettingsSize;
using capi::LibrarySettings;
using capi::ReadRecord;
using capi::RenderInto;

namespace {

bool InRange(std::int32_t v, std::int32_t low, std::int32_t high) {
    return v >= low && v <= high;
}

// The caller's settings as this library knows them: the bytes its struct_size covers, the
// defaults for any field it does not know.
pomuron_status ReadSettings(const pomuron_settings* given, pomuron_settings& settings) {
    // struct_size is the caller's word for how much memory may be read, so it is tested before
    // anything else is copied.
    if (given == nullptr || given->struct_size < kFirstSettingsSize)
        return POMURON_INVALID_ARGUMENT;
    // The defaults go in first and the caller's bytes over them: the fields past the end of a
    // shorter struct keep their defaults.
    pomuron_settings_init(&settings, sizeof settings);
    // The smaller size wins, so that a longer struct from a newer header does not run over the
    // local one.
    std::memcpy(&settings, given, std::min<std::size_t>(given->struct_size, sizeof settings));
    // The copy brought the caller's size along; from here on the struct has this library's own.
    settings.struct_size = sizeof settings;
    return settings.text == nullptr ? POMURON_INVALID_ARGUMENT : POMURON_OK;
}

// UTF-8 to CP932, refusing what the tool refuses before a text reaches the decoder.
pomuron_status TextOf(const char* utf8, std::string& cp932) {
    switch (Utf8ToCp932ByTable(utf8, cp932)) {
        case TextCp932::InvalidUtf8:
            return POMURON_INVALID_UTF8;
        case TextCp932::NotShiftJis:
            return POMURON_NOT_SHIFT_JIS;
        case TextCp932::Converted:
            break;
    }
    // The converted text is tested, not the given one: the table turns the tag characters into no
    // bytes, so a text of nothing else counts as empty too.
    return cp932.empty() ? POMURON_NOT_A_SOUND : POMURON_OK;
}

// The record for settings, made through the document's setters in the order the tool and the
// window use them: the text, then the length, then the other values.
pomuron_status BuildRecord(const pomuron_settings& s, LibrarySettings& record) {
    std::string cp932;
    // POMURON_OK is zero, so a status that tests true is a failure and is passed on as it is.
    if (pomuron_status status = TextOf(s.text, cp932))
        return status;
    // The limit counts CP932 bytes, not characters: 40 kana of 2 bytes make 80 and pass, 41 make
    // 82 and do not.
    if (cp932.size() > static_cast<std::size_t>(kTextBoxLimitBytes))
        return POMURON_TOO_LONG;
    // Everything that does not depend on the text is tested before the record changes.
    // length_scale must be in range even when length_ms overrides it; a length_ms of 0 means that
    // none is given, so just negative values are refused here.
    if (!InRange(s.length_scale, kParameterMin, kParameterMax) ||
        !InRange(s.volume, kParameterMin, kParameterMax) ||
        !InRange(s.intonation, kParameterMin, kParameterMax) ||
        !InRange(s.pitch, kParameterMin, kParameterMax) || (s.bits != 8 && s.bits != 16) ||
        (s.rate_hz != 11025 && s.rate_hz != 22050 && s.rate_hz != 44100) || s.length_ms < 0)
        return POMURON_OUT_OF_RANGE;
    record.SetText(cp932.c_str());
    if (!record.IsTextValid())
        return POMURON_NOT_A_KANA;
    // The count comes from the text set above, so the length can be judged no earlier.
    const int kana = record.GetKanaCount();
    if (s.length_ms != 0) {
        // Both ends are allowed. At 50 to 450 ms per kana, a text of 3 kana takes 150 to 1350 ms.
        if (s.length_ms < kKanaMsMin * kana || s.length_ms > kKanaMsMax * kana)
            return POMURON_LENGTH_OUT_OF_RANGE;
        record.SetLengthMs(s.length_ms);
    } else {
        record.SetLengthScale(s.length_scale);
    }
    record.SetIntonation(s.intonation);
    record.SetPitch(s.pitch);
    record.SetVolume(s.volume);
    record.SetBitsIndex(s.bits == 8 ? 0 : 1);
    // These indices follow the order of kRatesHz, by which PutSettings turns them back into rates:
    // 22050 becomes 1 and comes back as 22050.
    record.SetRateIndex(s.rate_hz == 11025 ? 0 : s.rate_hz == 22050 ? 1 : 2);
    return POMURON_OK;
}

}  // namespace

namespace capi {

// Renders into a new sound and hands it to the caller only when the render is complete. Until then
// the unique_ptr owns it, so each early return frees it and leaves *out as it was.
pomuron_status RenderInto(RenderParams params, pomuron_watch* watch, pomuron_sound** out) {
    auto sound = std::make_unique<pomuron_sound>();
    // Without a watch the params keep the job and progress fields they came with.
    if (watch) {
        params.ownJob = &watch->own;
        params.currentJob = &watch->current;
        params.progress = &watch->progress;
    }
    RenderOutcome outcome = RenderSound(params, sound->wave);
    switch (outcome.status) {
        case RenderStatus::Complete:
            break;
        case RenderStatus::Cancelled:
            return POMURON_CANCELLED;
        case RenderStatus::Refused:
            // The ranges keep every other refusal away: only the image's memory is left.
            return sound->wave.Image() == nullptr ? POMURON_OUT_OF_MEMORY : POMURON_OUT_OF_RANGE;
        case RenderStatus::EmptyText:
            return POMURON_NOT_A_SOUND;
        case RenderStatus::NotDecodable:
            return POMURON_NOT_A_KANA;
    }
    // Set after the outcome is known, so that a cancelled or refused render does not get its 100
    // here.
    if (watch)
        watch->progress.store(100);
    sound->readWhole = outcome.readWhole;
    *out = sound.release();
    return POMURON_OK;
}

// Fills both s and record: s still has the seed and the watch, which the render needs beside the
// record. After a failure either may be partly filled and is not to be used.
pomuron_status ReadRecord(const pomuron_settings* given, pomuron_settings& s, LibrarySettings& record) {
    if (pomuron_status status = ReadSettings(given, s))
        return status;
    return BuildRecord(s, record);
}

// Copies the whole text with its NUL or none of it: 5 bytes need a capacity of 6. When there is no
// room the buffer becomes an empty string, not a text cut in the middle of a character; with a
// capacity of 0 it is not touched.
pomuron_status PutText(const std::string& text, char* buffer, std::size_t capacity) {
    if (text.size() < capacity) {
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = '\0';
        return POMURON_OK;
    }
    if (capacity > 0)
        buffer[0] = '\0';
    return POMURON_NO_ROOM;
}

constexpr std::int32_t kRatesHz[] = {11025, 22050, 44100};

// The way back from a record to the caller's settings. *out must already hold its struct_size and
// watch, which are kept. Its text will point at word, so that buffer must live as long as the
// settings are used.
pomuron_status PutSettings(const SynthSettings& record, const std::string& utf8, std::uint32_t seed,
                           pomuron_settings* out, char* word, std::size_t capacity) {
    // The text goes first: when it does not fit, *out is left as it was.
    if (pomuron_status status = PutText(utf8, word, capacity))
        return status;
    pomuron_settings s;
    pomuron_settings_init(&s, sizeof s);
    s.struct_size = out->struct_size;
    s.watch = out->watch;
    s.text = word;
    s.length_scale = record.lengthScale;
    // 0 hands the length back to length_scale, as BuildRecord reads it.
    s.length_ms = record.lengthManual != 0 ? record.lengthMs : 0;
    s.volume = record.volume;
    s.intonation = record.intonation;
    s.pitch = record.pitch;
    // An index outside the table gives 0, a rate that BuildRecord refuses, instead of a read past
    // the array.
    s.rate_hz = record.rateIndex >= 0 && record.rateIndex <= 2 ? kRatesHz[record.rateIndex] : 0;
    s.bits = record.bitsIndex == 0 ? 8 : 16;
    s.seed = seed;
    // Just the first version's fields are written, since the caller's struct may end there;
    // whatever lies behind them stays as it was.
    std::memcpy(static_cast<void*>(out), &s, kFirstSettingsSize);
    return POMURON_OK;
}

}  // namespace capi

namespace {

pomuron_status Render(const pomuron_settings* given, pomuron_sound** out) {
    pomuron_settings s;
    LibrarySettings record;
    if (pomuron_status status = ReadRecord(given, s, record))
        return status;
    return RenderInto(MakeRenderParams(record.Settings(), s.seed), s.watch, out);
}

}  // namespace

extern "C" {

// The texts are literals, so the caller does not free them. The switch has no default: a number
// outside the enum, which C allows, falls through to the last return.
const char* pomuron_status_message(pomuron_status status) {
    switch (status) {
        case POMURON_OK:
            return "success";
        case POMURON_INVALID_UTF8:
            return "the text is not valid UTF-8";
        case POMURON_NOT_SHIFT_JIS:
            return "the text holds a character that Shift-JIS cannot hold";
        case POMURON_NOT_A_KANA:
            return "the text holds a character that is not a kana of a sound word";
        case POMURON_NOT_A_SOUND:
            return "the text is empty: there is no sound to make";
        case POMURON_OUT_OF_RANGE:
            return "a setting is out of its range";
        case POMURON_LENGTH_OUT_OF_RANGE:
            return "the length is out of its range: 50 to 450 ms per kana";
        case POMURON_TOO_LONG:
            return "the text is over 80 bytes in Shift-JIS";
        case POMURON_OUT_OF_MEMORY:
            return "not enough memory";
        case POMURON_CANCELLED:
            return "the render was cancelled";
        case POMURON_INVALID_ARGUMENT:
            return "an argument is null or a struct_size is too small";
        case POMURON_INVALID_LINK:
            return "the text is not a sound's link";
        case POMURON_NO_ROOM:
            return "the buffer is too small for the text";
        case POMURON_STATUS_MAX_ENUM:
            break;
    }
    return "unknown status";
}

// Each part may be null when the caller does not want it.
pomuron_status pomuron_version(int* major, int* minor, int* patch) {
    if (major)
        *major = POMURON_VERSION_MAJOR;
    if (minor)
        *minor = POMURON_VERSION_MINOR;
    if (patch)
        *patch = POMURON_VERSION_PATCH;
    return POMURON_OK;
}

const char* pomuron_version_string(void) {
    return POMURON_VERSION_STRING;
}

int pomuron_abi_version(void) {
    return POMURON_ABI_VERSION;
}

// The nothrow form gives null instead of an exception, which must not pass into C code.
pomuron_status pomuron_watch_new(pomuron_watch** watch) {
    if (watch == nullptr)
        return POMURON_INVALID_ARGUMENT;
    *watch = new (std::nothrow) pomuron_watch;
    return *watch ? POMURON_OK : POMURON_OUT_OF_MEMORY;
}

// Null is allowed. A render that still uses the watch must have returned before.
void pomuron_watch_free(pomuron_watch* watch) {
    delete watch;
}

// Meant for another thread than the render's: it just changes the atomic and does not wait for the
// render to stop.
pomuron_status pomuron_watch_cancel(pomuron_watch* watch) {
    if (watch == nullptr)
        return POMURON_INVALID_ARGUMENT;
    watch->current.store(nullptr);
    return POMURON_OK;
}

// Relaxed is enough, as the number stands alone: no other data is read on the strength of it.
pomuron_status pomuron_watch_progress(const pomuron_watch* watch, int32_t* percent) {
    if (watch == nullptr || percent == nullptr)
        return POMURON_INVALID_ARGUMENT;
    *percent = watch->progress.load(std::memory_order_relaxed);
    return POMURON_OK;
}

// Also gives ReadSettings and PutSettings their starting values. The text is left null, which
// ReadSettings refuses, so a caller has to set it before a render.
pomuron_status pomuron_settings_init(pomuron_settings* settings, size_t struct_size) {
    if (settings == nullptr || struct_size < kFirstSettingsSize)
        return POMURON_INVALID_ARGUMENT;
    // The fields this library knows; a longer struct's tail (from a newer header) is zeroed.
    std::memset(static_cast<void*>(settings), 0, struct_size);
    const SynthSettings fresh = NewDocumentSettings();
    settings->struct_size = static_cast<std::uint32_t>(struct_size);
    settings->text = nullptr;
    settings->length_scale = fresh.lengthScale;
    // No length in ms: length_scale decides until the caller sets one.
    settings->length_ms = 0;
    settings->volume = fresh.volume;
    settings->intonation = fresh.intonation;
    settings->pitch = fresh.pitch;
    settings->rate_hz = 44100;
    settings->bits = 16;
    settings->seed = 0;
    settings->watch = nullptr;
    return POMURON_OK;
}

// *sound is set to null before the work starts, so that after a failure it can still be passed to
// pomuron_sound_free.
pomuron_status pomuron_render(const pomuron_settings* settings, pomuron_sound** sound) {
    if (sound == nullptr)
        return POMURON_INVALID_ARGUMENT;
    *sound = nullptr;
    return Guarded([&] { return Render(settings, sound); });
}

void pomuron_sound_free(pomuron_sound* sound) {
    delete sound;
}

// Gives the whole image, header included, without a copy.
pomuron_status pomuron_sound_wave(const pomuron_sound* sound, const uint8_t** wave, size_t* size) {
    if (sound == nullptr || wave == nullptr || size == nullptr)
        return POMURON_INVALID_ARGUMENT;
    *wave = sound->wave.Image();
    *size = static_cast<std::size_t>(sound->wave.ImageSize());
    return POMURON_OK;
}

// Unlike pomuron_sound_wave, it takes null for each value the caller does not want. The samples
// start right after the header, and count is in samples, not bytes: at 16 bits, 1000 samples take
// 2000 bytes.
pomuron_status pomuron_sound_samples(const pomuron_sound* sound, const void** samples, size_t* count,
                                     int32_t* bits, int32_t* rate_hz) {
    if (sound == nullptr)
        return POMURON_INVALID_ARGUMENT;
    const WaveBuffer& wave = sound->wave;
    if (samples)
        *samples = wave.Image() + WaveBuffer::kHeaderSize;
    if (count)
        *count = static_cast<std::size_t>(wave.SampleCount());
    if (bits)
        *bits = wave.BytesPerSample() * 8;
    if (rate_hz)
        *rate_hz = wave.SampleRate();
    return POMURON_OK;
}

pomuron_status pomuron_sound_read_whole(const pomuron_sound* sound, int32_t* read_whole) {
    if (sound == nullptr || read_whole == nullptr)
        return POMURON_INVALID_ARGUMENT;
    *read_whole = sound->readWhole ? 1 : 0;
    return POMURON_OK;
}

// *count is the full number of codes, even when fewer fit: with 6 codes and a capacity of 4, four
// are written and *count is 6. Null codes with a capacity of 0 ask for the number alone. On a
// failure *count is not written.
pomuron_status pomuron_decode(const char* text, int32_t* codes, size_t capacity, size_t* count) {
    if (text == nullptr || count == nullptr || (codes == nullptr && capacity > 0))
        return POMURON_INVALID_ARGUMENT;
    return Guarded([&] {
        std::string cp932;
        if (pomuron_status status = TextOf(text, cp932))
            return status;
        std::unique_ptr<KanaSequence> sequence = KanaDecoder().Decode(cp932.c_str());
        if (!sequence)
            return POMURON_NOT_A_KANA;
        const auto n = static_cast<std::size_t>(sequence->Capacity());
        for (std::size_t i = 0; i < n && i < capacity; ++i)
            codes[i] = sequence->At(static_cast<int>(i));
        *count = n;
        return POMURON_OK;
    });
}

// Draws the curves without a render. It goes around BuildRecord, so the volume, length, rate and
// bits are not tested, nor is the text held to kTextBoxLimitBytes.
pomuron_status pomuron_curves(const pomuron_settings* settings, double* pitch, double* amplitude,
                              double* waveform, double* onset) {
    return Guarded([&] {
        pomuron_settings s;
        if (pomuron_status status = ReadSettings(settings, s))
            return status;
        std::string cp932;
        if (pomuron_status status = TextOf(s.text, cp932))
            return status;
        if (!InRange(s.intonation, kParameterMin, kParameterMax) ||
            !InRange(s.pitch, kParameterMin, kParameterMax))
            return POMURON_OUT_OF_RANGE;
        std::unique_ptr<KanaSequence> sequence = KanaDecoder().Decode(cp932.c_str());
        if (!sequence)
            return POMURON_NOT_A_KANA;
        auto curves = std::make_unique<SoundCurves>();
        // A setting of 50 becomes the factor 1.0, and 75 becomes 1.5; dividing by 50.0 rather than
        // 50 keeps the fraction.
        DrawCurves(*sequence, s.pitch / 50.0, s.intonation / 50.0, *curves);
        const struct {
            const TimeCurve& curve;
            double* out;
        } outputs[] = {{curves->pitch, pitch},
                       {curves->amplitude, amplitude},
                       {curves->waveform, waveform},
                       {curves->onset, onset}};
        // A null array is skipped, so a caller may ask for some of the curves. Point gives 0.0
        // where nothing was drawn, so the others are filled to the end.
        for (const auto& o : outputs)
            for (int i = 0; o.out && i < POMURON_CURVE_POINTS; ++i)
                o.out[i] = o.curve.Point(i);
        return POMURON_OK;
    });
}

}  // extern "C"
