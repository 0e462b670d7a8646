// The C API over the engine: each call converts its text, applies the window's settings rules
// and renders, all in objects of its own. Nothing here is shared between calls.
#include "pomuron/pomuron.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "KanaDecoder.h"
#include "RenderPipeline.h"
#include "RenderRules.h"
#include "RomajiConverter.h"
#include "SettingsModel.h"
#include "SoundIdeas.h"
#include "SoundLink.h"
#include "SynthSettings.h"
#include "TextCp932.h"
#include "Trace.h"
#include "WaveBuffer.h"
#include "WordGenerator.h"

#if defined(__FAST_MATH__)
#error "the sound's bytes depend on exact floating-point arithmetic: build without fast math"
#endif

struct pomuron_watch {
    // The render stops as soon as current no longer equals own (the engine's job watch).
    const void* own = this;
    std::atomic<const void*> current{this};
    std::atomic<int> progress{0};  // written by the render's thread, read by any
};

struct pomuron_sound {
    WaveBuffer wave;
    bool readWhole = false;
};

struct pomuron_ideas {
    explicit pomuron_ideas(std::uint32_t seed) : generator(seed) {}
    WordGenerator generator;
};

static_assert(POMURON_CURVE_POINTS == kCurvePoints);

namespace {

// The first release's settings: a caller's struct may be longer (a newer header), never shorter.
constexpr std::size_t kFirstSettingsSize = sizeof(pomuron_settings);

// A new document's record, its setters and its derived state, as the window has them.
class LibrarySettings : public SettingsModel {
public:
    LibrarySettings() { ResetToNew(); }
};

bool InRange(std::int32_t v, std::int32_t low, std::int32_t high) {
    return v >= low && v <= high;
}

// The caller's settings as this library knows them: the bytes its struct_size covers, the
// defaults for any field it does not know.
pomuron_status ReadSettings(const pomuron_settings* given, pomuron_settings& settings) {
    if (given == nullptr || given->struct_size < kFirstSettingsSize)
        return POMURON_INVALID_ARGUMENT;
    pomuron_settings_init(&settings, sizeof settings);
    std::memcpy(&settings, given, std::min<std::size_t>(given->struct_size, sizeof settings));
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
    return cp932.empty() ? POMURON_NOT_A_SOUND : POMURON_OK;
}

// The record for settings, made through the document's setters in the order the tool and the
// window use them: the text, then the length, then the other values.
pomuron_status BuildRecord(const pomuron_settings& s, LibrarySettings& record) {
    std::string cp932;
    if (pomuron_status status = TextOf(s.text, cp932))
        return status;
    if (cp932.size() > static_cast<std::size_t>(kTextBoxLimitBytes))
        return POMURON_TOO_LONG;
    if (!InRange(s.length_scale, kParameterMin, kParameterMax) ||
        !InRange(s.volume, kParameterMin, kParameterMax) ||
        !InRange(s.intonation, kParameterMin, kParameterMax) ||
        !InRange(s.pitch, kParameterMin, kParameterMax) || (s.bits != 8 && s.bits != 16) ||
        (s.rate_hz != 11025 && s.rate_hz != 22050 && s.rate_hz != 44100) || s.length_ms < 0)
        return POMURON_OUT_OF_RANGE;
    record.SetText(cp932.c_str());
    if (!record.IsTextValid())
        return POMURON_NOT_A_KANA;
    const int kana = record.GetKanaCount();
    if (s.length_ms != 0) {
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
    record.SetRateIndex(s.rate_hz == 11025 ? 0 : s.rate_hz == 22050 ? 1 : 2);
    return POMURON_OK;
}

// Renders params into *out, the engine's outcome as a status.
pomuron_status RenderInto(RenderParams params, pomuron_watch* watch, pomuron_sound** out) {
    auto sound = std::make_unique<pomuron_sound>();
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
    if (watch)
        watch->progress.store(100);
    sound->readWhole = outcome.readWhole;
    *out = sound.release();
    return POMURON_OK;
}

// The caller's settings read (ReadSettings) and made into the record (BuildRecord).
pomuron_status ReadRecord(const pomuron_settings* given, pomuron_settings& s, LibrarySettings& record) {
    if (pomuron_status status = ReadSettings(given, s))
        return status;
    return BuildRecord(s, record);
}

pomuron_status Render(const pomuron_settings* given, pomuron_sound** out) {
    pomuron_settings s;
    LibrarySettings record;
    if (pomuron_status status = ReadRecord(given, s, record))
        return status;
    return RenderInto(MakeRenderParams(record.Settings(), s.seed), s.watch, out);
}

// A text into the caller's buffer, whole with its NUL or not at all.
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

// A message into the caller's buffer, cut where it must be at a character's boundary.
void PutMessage(const std::string& message, char* buffer, std::size_t capacity) {
    if (buffer == nullptr || capacity == 0)
        return;
    std::size_t length = std::min(message.size(), capacity - 1);
    if (length < message.size())
        while (length > 0 && (static_cast<unsigned char>(message[length]) & 0xC0) == 0x80)
            --length;
    std::memcpy(buffer, message.data(), length);
    buffer[length] = '\0';
}

// The first character of well-formed UTF-8 that Shift-JIS cannot hold, as the tool names it:
// "😀" (U+1F600).
std::string FirstNotShiftJis(const std::string& utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string one = utf8.substr(at, length);
        std::string cp932;
        if (Utf8ToCp932ByTable(one, cp932) != TextCp932::Converted) {
            char32_t c = length == 1 ? lead : lead & (0x7F >> length);
            for (std::size_t i = 1; i < one.size(); ++i)
                c = (c << 6) | (static_cast<unsigned char>(one[i]) & 0x3F);
            // U+ and at least four hex digits, without printf (the WebAssembly module's size).
            std::string code;
            for (int shift = c > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4)
                code += "0123456789ABCDEF"[(c >> shift) & 0xF];
            if (code.size() > 4 && code[0] == '0')
                code.erase(0, 1);
            return "the character \"" + one + "\" (U+" + code + ")";
        }
        at += length;
    }
    return "a character";
}

// The record and the seed that a link stands for, as the tool reads them; message on failure.
pomuron_status RecordOfLink(const char* text, SoundLink& link, SynthSettings& record, std::string& message) {
    LinkError error;
    std::optional<SoundLink> parsed = ParseLink(text, error);
    if (!parsed) {
        message = error.message;
        return POMURON_INVALID_LINK;
    }
    std::string cp932;
    if (Utf8ToCp932ByTable(parsed->word, cp932) != TextCp932::Converted) {
        message = "the link's word: " + FirstNotShiftJis(parsed->word) + " cannot be written in Shift-JIS";
        return POMURON_NOT_SHIFT_JIS;
    }
    // A link carries a record as a document does, so its word may fill the record's field.
    if (cp932.size() > static_cast<std::size_t>(kTextRecordBytes)) {
        message = "the link's word is " + std::to_string(cp932.size()) + " bytes in Shift-JIS; at most " +
                  std::to_string(kTextRecordBytes) + " fit";
        return POMURON_TOO_LONG;
    }
    link = *parsed;
    record = LinkRecord(link, cp932);
    return POMURON_OK;
}

constexpr std::int32_t kRatesHz[] = {11025, 22050, 44100};

// The caller's struct, known to be long enough, takes the fields of a record; word holds its text.
pomuron_status PutSettings(const SynthSettings& record, const std::string& utf8, std::uint32_t seed,
                           pomuron_settings* out, char* word, std::size_t capacity) {
    if (pomuron_status status = PutText(utf8, word, capacity))
        return status;
    pomuron_settings s;
    pomuron_settings_init(&s, sizeof s);
    s.struct_size = out->struct_size;
    s.watch = out->watch;
    s.text = word;
    s.length_scale = record.lengthScale;
    s.length_ms = record.lengthManual != 0 ? record.lengthMs : 0;
    s.volume = record.volume;
    s.intonation = record.intonation;
    s.pitch = record.pitch;
    s.rate_hz = record.rateIndex >= 0 && record.rateIndex <= 2 ? kRatesHz[record.rateIndex] : 0;
    s.bits = record.bitsIndex == 0 ? 8 : 16;
    s.seed = seed;
    std::memcpy(static_cast<void*>(out), &s, kFirstSettingsSize);
    return POMURON_OK;
}

// Runs a call with the engine's trace lines off for this thread, whatever else the process
// traces, and with any failure to allocate as a status.
template <class F>
pomuron_status Guarded(F call) {
    try {
        trace::ThreadOutput silent(nullptr);
        return call();
    } catch (const std::bad_alloc&) {
        return POMURON_OUT_OF_MEMORY;
    } catch (...) {
        return POMURON_OUT_OF_MEMORY;  // the engine throws nothing else: only the allocator can
    }
}

}  // namespace

extern "C" {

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

pomuron_status pomuron_watch_new(pomuron_watch** watch) {
    if (watch == nullptr)
        return POMURON_INVALID_ARGUMENT;
    *watch = new (std::nothrow) pomuron_watch;
    return *watch ? POMURON_OK : POMURON_OUT_OF_MEMORY;
}

void pomuron_watch_free(pomuron_watch* watch) {
    delete watch;
}

pomuron_status pomuron_watch_cancel(pomuron_watch* watch) {
    if (watch == nullptr)
        return POMURON_INVALID_ARGUMENT;
    watch->current.store(nullptr);
    return POMURON_OK;
}

pomuron_status pomuron_watch_progress(const pomuron_watch* watch, int32_t* percent) {
    if (watch == nullptr || percent == nullptr)
        return POMURON_INVALID_ARGUMENT;
    *percent = watch->progress.load(std::memory_order_relaxed);
    return POMURON_OK;
}

pomuron_status pomuron_settings_init(pomuron_settings* settings, size_t struct_size) {
    if (settings == nullptr || struct_size < kFirstSettingsSize)
        return POMURON_INVALID_ARGUMENT;
    // The fields this library knows; a longer struct's tail (from a newer header) is zeroed.
    std::memset(static_cast<void*>(settings), 0, struct_size);
    const SynthSettings fresh = NewDocumentSettings();
    settings->struct_size = static_cast<std::uint32_t>(struct_size);
    settings->text = nullptr;
    settings->length_scale = fresh.lengthScale;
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

pomuron_status pomuron_render(const pomuron_settings* settings, pomuron_sound** sound) {
    if (sound == nullptr)
        return POMURON_INVALID_ARGUMENT;
    *sound = nullptr;
    return Guarded([&] { return Render(settings, sound); });
}

void pomuron_sound_free(pomuron_sound* sound) {
    delete sound;
}

pomuron_status pomuron_sound_wave(const pomuron_sound* sound, const uint8_t** wave, size_t* size) {
    if (sound == nullptr || wave == nullptr || size == nullptr)
        return POMURON_INVALID_ARGUMENT;
    *wave = sound->wave.Image();
    *size = static_cast<std::size_t>(sound->wave.ImageSize());
    return POMURON_OK;
}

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
        DrawCurves(*sequence, s.pitch / 50.0, s.intonation / 50.0, *curves);
        const struct {
            const TimeCurve& curve;
            double* out;
        } outputs[] = {{curves->pitch, pitch},
                       {curves->amplitude, amplitude},
                       {curves->waveform, waveform},
                       {curves->onset, onset}};
        for (const auto& o : outputs)
            for (int i = 0; o.out && i < POMURON_CURVE_POINTS; ++i)
                o.out[i] = o.curve.Point(i);
        return POMURON_OK;
    });
}

pomuron_status pomuron_link(const pomuron_settings* settings, char* link, size_t capacity, size_t* length) {
    if (length == nullptr || (link == nullptr && capacity > 0))
        return POMURON_INVALID_ARGUMENT;
    return Guarded([&] {
        pomuron_settings s;
        LibrarySettings record;
        if (pomuron_status status = ReadRecord(settings, s, record))
            return status;
        LinkError error;
        std::optional<std::string> made = FormatLink(record.Settings(), s.text, s.seed, error);
        if (!made)
            return POMURON_OUT_OF_RANGE;  // the ranges above keep every such record away
        *length = made->size();
        return PutText(*made, link, capacity);
    });
}

pomuron_status pomuron_parse_link(const char* link, pomuron_settings* settings, char* word,
                                  size_t word_capacity, char* message, size_t message_capacity) {
    if (link == nullptr || settings == nullptr || settings->struct_size < kFirstSettingsSize ||
        (word == nullptr && word_capacity > 0) || (message == nullptr && message_capacity > 0))
        return POMURON_INVALID_ARGUMENT;
    PutMessage("", message, message_capacity);
    return Guarded([&] {
        SoundLink parsed;
        SynthSettings record;
        std::string why;
        if (pomuron_status status = RecordOfLink(link, parsed, record, why)) {
            PutMessage(why, message, message_capacity);
            return status;
        }
        if (pomuron_status status =
                PutSettings(record, parsed.word, parsed.seed, settings, word, word_capacity))
            return status;
        settings->length_ms = parsed.lengthMs.value_or(0);
        return POMURON_OK;
    });
}

pomuron_status pomuron_render_link(const char* link, pomuron_sound** sound, char* message,
                                   size_t message_capacity) {
    if (sound == nullptr)
        return POMURON_INVALID_ARGUMENT;
    *sound = nullptr;
    if (link == nullptr || (message == nullptr && message_capacity > 0))
        return POMURON_INVALID_ARGUMENT;
    PutMessage("", message, message_capacity);
    return Guarded([&] {
        SoundLink parsed;
        SynthSettings record;
        std::string why;
        pomuron_status status = RecordOfLink(link, parsed, record, why);
        if (status == POMURON_OK) {
            // As the tool opens a link: the document's own rules on the record.
            LibrarySettings model;
            model.OpenRecord(record);
            status = model.IsTextValid()
                         ? RenderInto(MakeRenderParams(model.Settings(), parsed.seed), nullptr, sound)
                         : POMURON_NOT_A_KANA;
            why = status == POMURON_OK ? "" : pomuron_status_message(status);
        }
        PutMessage(why, message, message_capacity);
        return status;
    });
}

pomuron_status pomuron_ideas_new(uint32_t seed, pomuron_ideas** ideas) {
    if (ideas == nullptr)
        return POMURON_INVALID_ARGUMENT;
    *ideas = new (std::nothrow) pomuron_ideas(seed);
    return *ideas ? POMURON_OK : POMURON_OUT_OF_MEMORY;
}

void pomuron_ideas_free(pomuron_ideas* ideas) {
    delete ideas;
}

pomuron_status pomuron_suggest(pomuron_ideas* ideas, pomuron_settings* out, char* word,
                               size_t word_capacity) {
    if (ideas == nullptr || out == nullptr || out->struct_size < kFirstSettingsSize ||
        (word == nullptr && word_capacity > 0))
        return POMURON_INVALID_ARGUMENT;
    return Guarded([&] {
        const SynthSettings made = SuggestSound(ideas->generator);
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
        if (pomuron_status status = ReadRecord(current, s, record))
            return status;
        const std::string given = s.text;  // before word, which may be current's text, is written
        const SynthSettings made = VarySound(record.Settings(), ideas->generator);
        const std::string cp932(made.text, strnlen(made.text, sizeof made.text));
        std::string utf8 = given;
        // An unchanged text keeps the caller's own characters.
        if (cp932 != record.GetText() && !Cp932ToUtf8ByTable(cp932, utf8))
            return POMURON_NOT_SHIFT_JIS;
        return PutSettings(made, utf8, s.seed, out, word, word_capacity);
    });
}

pomuron_status pomuron_romaji(const char* romaji, int32_t katakana, char* kana, size_t capacity,
                              size_t* place) {
    if (romaji == nullptr || (kana == nullptr && capacity > 0))
        return POMURON_INVALID_ARGUMENT;
    return Guarded([&] {
        const RomajiResult result = ConvertRomaji(romaji, katakana != 0);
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
