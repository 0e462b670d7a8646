/*
 * Keeps a settings record together with the kana count decoded from its text, which ties the
 * length in milliseconds to the length scale. Setters compare before storing, so writing an equal
 * value leaves the modified flag alone. Opening a record replaces it first, then decodes, then
 * derives the length, because the derivation needs the new count.
 */
#include "document/SettingsModel.h"

#include <cstdint>
#include <cstring>

#include "kana/KanaDecoder.h"

SettingsModel::SettingsModel() {
    std::memset(&settings, 0, sizeof settings);
}

void SettingsModel::ResetToNew() {
    settings = NewDocumentSettings();
    kanaCount = 0;
    textValid = 0;
}

void SettingsModel::ReplaceSettings(const SynthSettings& loaded) {
    settings = loaded;
    textValid = 0;
}

void SettingsModel::SetLengthScale(int s) {
    settings.lengthScale = s;
    settings.lengthManual = 0;
    settings.lengthMs = LengthOfScale(s, kanaCount);
}

void SettingsModel::SetLengthMs(int ms) {
    if (ms != settings.lengthMs)
        SetModifiedFlag();
    settings.lengthMs = ms;
    settings.lengthManual = 1;
    // With kana, the length becomes the one its scale yields, which may differ from ms, and
    // SetLengthScale clears lengthManual again. Only without kana do ms and the manual mark stay
    // as set above.
    if (kanaCount != 0) {
        // In 64 bits so that every 32-bit length from a document file is well defined.
        const std::int64_t s = ScaleOfLength(ms, kanaCount);
        settings.lengthScale = static_cast<std::int32_t>(s);
        SetLengthScale(static_cast<int>(s));
    }
}

void SettingsModel::SetField(std::int32_t& field, int v) {
    if (v != field)
        SetModifiedFlag();
    field = v;
}

void SettingsModel::SetIntonation(int v) {
    SetField(settings.intonation, v);
}
void SettingsModel::SetPitch(int v) {
    SetField(settings.pitch, v);
}
void SettingsModel::SetVolume(int v) {
    SetField(settings.volume, v);
}
void SettingsModel::SetBitsIndex(int v) {
    SetField(settings.bitsIndex, v);
}
void SettingsModel::SetRateIndex(int v) {
    SetField(settings.rateIndex, v);
}

void SettingsModel::SetText(const char* cp932) {
    // The field holds 83 bytes and the NUL; a longer text is cut there rather than overrun it.
    char incoming[kTextFieldSize] = {};
    std::strncpy(incoming, cp932, kTextRecordBytes);
    if (std::strncmp(incoming, settings.text, kTextFieldSize) != 0)
        SetModifiedFlag();
    // Copies up to and including the NUL; field bytes after it keep their old values, and the
    // comparison above ignores them too.
    std::memcpy(settings.text, incoming, std::strlen(incoming) + 1);
    DecodeText();
}

void SettingsModel::DecodeText() {
    if (settings.text[0] == '\0') {
        textValid = 0;
        kanaCount = 0;
        return;
    }
    // A record from a file may lack its NUL; decode a terminated copy.
    char text[kTextFieldSize + 1] = {};
    std::memcpy(text, settings.text, kTextFieldSize);
    KanaDecoder decoder;
    if (auto sequence = decoder.Decode(text)) {
        kanaCount = sequence->Count();
        textValid = 1;
    } else {
        textValid = 0;
    }
}

void SettingsModel::DecodeAndDeriveLength() {
    if (settings.text[0] != '\0')
        DecodeText();
    // Passing the stored length back means SetLengthMs sees no change, so opening a record does
    // not mark it modified even when the derived length differs.
    if (settings.lengthMs > 0)
        SetLengthMs(settings.lengthMs);
}

void SettingsModel::OpenRecord(const SynthSettings& loaded) {
    ReplaceSettings(loaded);
    DecodeAndDeriveLength();
}
