// The C API's links: a sound's settings as a link, a link read back into settings, and a link
// rendered as the tool opens it.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "document/RenderRules.h"
#include "document/SoundLink.h"
#include "document/SynthSettings.h"
#include "lib/PomuronShared.h"
#include "lib/TextCp932.h"
#include "pomuron/pomuron.h"

using capi::Guarded;
using capi::kFirstSettingsSize;
using capi::LibrarySettings;
using capi::PutSettings;
using capi::PutText;
using capi::ReadRecord;
using capi::RenderInto;

namespace {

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

}  // namespace

extern "C" {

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

}  // extern "C"
