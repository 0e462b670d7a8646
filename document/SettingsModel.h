#pragma once

#include "document/SynthSettings.h"

// A settings record with the state derived from its text (kana count, validity) and the
// document's modified flag. The setters follow the document's rules: a changed value marks
// the document modified before it is stored, and the length is tied to the kana count.
class SettingsModel {
public:
    SettingsModel();
    virtual ~SettingsModel() = default;

    const SynthSettings& Settings() const { return settings; }
    const char* GetText() const { return settings.text; }
    int GetLengthScale() const { return settings.lengthScale; }
    int GetLengthMs() const { return settings.lengthMs; }
    int GetLengthManual() const { return settings.lengthManual; }
    int GetIntonation() const { return settings.intonation; }
    int GetPitch() const { return settings.pitch; }
    int GetVolume() const { return settings.volume; }
    int GetBitsIndex() const { return settings.bitsIndex; }
    int GetRateIndex() const { return settings.rateIndex; }
    int GetKanaCount() const { return kanaCount; }
    bool IsTextValid() const { return textValid != 0; }

    void SetLengthScale(int s);
    void SetLengthMs(int ms);
    void SetIntonation(int v);
    void SetPitch(int v);
    void SetVolume(int v);
    void SetBitsIndex(int v);
    void SetRateIndex(int v);
    // Stores at most the field's kTextRecordBytes before the NUL, then decodes.
    void SetText(const char* cp932);
    void DecodeText();

    // What opening a file does, once the record is in: the text, unless empty, is decoded, then
    // a positive length is derived again from the kana count (SetLengthMs). A text that does not
    // decode leaves the kana count of the text before. The window does this each time it shows
    // a document; the tool, the fuzzer and the tests do it through OpenRecord.
    void DecodeAndDeriveLength();
    // A loaded record replaces every field (the kana count stays until decoded), then
    // DecodeAndDeriveLength.
    void OpenRecord(const SynthSettings& loaded);

    bool IsModified() const { return modified; }
    void SetModifiedFlag(bool flag = true) { modified = flag; }

protected:
    // New document: all bytes zero, then the defaults; kana count and validity 0.
    void ResetToNew();
    // Opening a file: all nine fields from the file, validity 0; the kana count stays until decoded.
    void ReplaceSettings(const SynthSettings& loaded);

    SynthSettings settings;
    int kanaCount = 0;
    int textValid = 0;

private:
    void SetField(std::int32_t& field, int v);
    bool modified = false;
};
