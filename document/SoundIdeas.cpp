#include "SoundIdeas.h"

#include <algorithm>

#include "SettingsModel.h"

namespace {

// A record worked on through the document's own setters, so that the length rules hold.
class Scratch : public SettingsModel {
public:
    explicit Scratch(const SynthSettings& from) {
        ReplaceSettings(from);
        DecodeText();
    }
};

constexpr int kLongestSuggestionMs = 3000;
constexpr int kTextChangePercent = 40;

int Clamp(int v) {
    return std::clamp(v, 0, 100);
}

}  // namespace

SynthSettings SuggestSound(WordGenerator& generator) {
    KanaRandom& random = generator.Random();
    Scratch s(NewDocumentSettings());
    s.SetText(generator.Next().text.c_str());
    int kana = std::max(s.GetKanaCount(), 1);
    int longestScale = std::max((kLongestSuggestionMs / kana - 50) / 4, 0);
    s.SetLengthScale(std::min(random.Between(0, 100), longestScale));
    s.SetIntonation(random.Between(0, 100));
    s.SetPitch(random.Between(20, 90));
    s.SetVolume(random.Between(60, 100));
    s.SetBitsIndex(random.Chance(80) ? 1 : 0);
    int rate = random.Below(10);
    s.SetRateIndex(rate < 1 ? 0 : rate < 3 ? 1 : 2);
    return s.Settings();
}

SynthSettings VarySound(const SynthSettings& current, WordGenerator& generator) {
    KanaRandom& random = generator.Random();
    for (int attempt = 0; attempt < 20; ++attempt) {
        Scratch s(current);
        bool hasKana = s.IsTextValid() && s.GetKanaCount() > 0;
        if (hasKana && random.Chance(kTextChangePercent)) {
            std::string text = generator.Neighbour(s.GetText());
            s.SetText(text.c_str());
        }
        if (hasKana)
            s.SetLengthScale(Clamp(s.GetLengthScale() + random.Between(-10, 10)));
        s.SetIntonation(Clamp(s.GetIntonation() + random.Between(-10, 10)));
        s.SetPitch(Clamp(s.GetPitch() + random.Between(-10, 10)));
        if (!SameSettings(s.Settings(), current))
            return s.Settings();
    }
    return current;
}
