#include "document/SoundIdeas.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "document/RenderRules.h"
#include "document/SettingsModel.h"
#include "engine/RenderPipeline.h"
#include "engine/WaveBuffer.h"
#include "kana/KanaDecoder.h"
#include "kana/TimeCurve.h"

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
// Below 40 Hz a tone is felt more than heard; a rate carries nothing above half of itself, and
// close to that half only badly.
constexpr double kLowestHeardHz = 40.0;
constexpr double kHighestHeardPartOfRate = 0.45;

int Clamp(int v) {
    return std::clamp(v, kParameterMin, kParameterMax);
}

// The pitch curve of one text at one rate and intonation, drawn as the engine draws it for any
// pitch, read where the amplitude curve says the sound is heard.
class PitchCheck {
public:
    explicit PitchCheck(const SynthSettings& settings) : base(settings) {
        char text[kTextFieldSize + 1] = {};
        std::memcpy(text, settings.text, kTextFieldSize);
        if (text[0] != '\0')
            sequence = KanaDecoder().Decode(text);
        curves.amplitude.Clear();
        if (sequence)
            DrawAmplitudeCurve(*sequence, curves.amplitude);
        highestHz = kHighestHeardPartOfRate * WaveBuffer::RateHz(settings.rateIndex);
    }

    // Where the heard part of the curve leaves the range: some point too low, some too high.
    struct Fault {
        bool low = false, high = false;
        bool Any() const { return low || high; }
    };

    Fault At(int pitch) {
        Fault fault;
        if (!sequence)
            return fault;
        SynthSettings s = base;
        s.pitch = pitch;
        const RenderParams params = MakeRenderParams(s, 0);
        curves.pitch.Clear();
        DrawPitchCurve(*sequence, params.pitchFactor, params.intonationFactor, curves.pitch);
        const double* heard = curves.amplitude.Points();
        const double* hz = curves.pitch.Points();
        for (int i = 0; i < kCurvePoints; ++i) {
            if (!(heard[i] > 0.0))
                continue;
            fault.low = fault.low || !(hz[i] > kLowestHeardHz);
            fault.high = fault.high || !(hz[i] < highestHz);
        }
        return fault;
    }

    // The heard pitch (0 to 100) nearest to the given one, or -1 when none is. Every point of the
    // curve rises with the pitch, so the pitches with a point too low are those below some bound
    // and those with a point too high those from another on; the heard ones lie between.
    int Nearest(int pitch) {
        const Fault fault = At(pitch);
        if (!fault.Any())
            return pitch;
        if (fault.low && fault.high)
            return -1;
        int found;
        if (fault.low) {
            // The first pitch above with no point too low.
            int lo = pitch + 1, hi = 101;
            while (lo < hi) {
                int mid = lo + (hi - lo) / 2;
                if (At(mid).low)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            found = lo;
        } else {
            // The last pitch below with no point too high.
            int lo = -1, hi = pitch - 1;
            while (lo < hi) {
                int mid = lo + (hi - lo + 1) / 2;
                if (At(mid).high)
                    hi = mid - 1;
                else
                    lo = mid;
            }
            found = lo;
        }
        return found >= kParameterMin && found <= kParameterMax && !At(found).Any() ? found : -1;
    }

private:
    SynthSettings base;
    std::unique_ptr<KanaSequence> sequence;
    double highestHz = 0.0;
    // Kept from one check to the next: suggestions come by the thousand, and fresh pages for
    // every curve would cost more than drawing it.
    struct Curves {
        TimeCurve amplitude{kCurvePoints}, pitch{kCurvePoints};
    };
    static thread_local Curves curves;
};

thread_local PitchCheck::Curves PitchCheck::curves;

// Moves the pitch to the nearest at which the whole sound is heard; false when there is none.
bool HearThroughout(Scratch& s) {
    int pitch = PitchCheck(s.Settings()).Nearest(s.GetPitch());
    if (pitch < 0)
        return false;
    s.SetPitch(pitch);
    return true;
}

}  // namespace

bool IsHeardThroughout(const SynthSettings& settings) {
    return !PitchCheck(settings).At(settings.pitch).Any();
}

SynthSettings SuggestSound(WordGenerator& generator) {
    KanaRandom& random = generator.Random();
    for (;;) {
        Scratch s(NewDocumentSettings());
        s.SetText(generator.Next().text.c_str());
        int kana = std::max(s.GetKanaCount(), 1);
        int longestScale =
            std::max((kLongestSuggestionMs / kana - kKanaMsMin) / kKanaMsPerScale, kParameterMin);
        s.SetLengthScale(std::min(random.Between(kParameterMin, kParameterMax), longestScale));
        s.SetIntonation(random.Between(kParameterMin, kParameterMax));
        s.SetPitch(random.Between(20, 90));
        s.SetVolume(random.Between(60, kParameterMax));
        s.SetBitsIndex(random.Chance(80) ? 1 : 0);
        int rate = random.Below(10);
        s.SetRateIndex(rate < 1 ? 0 : rate < 3 ? 1 : 2);
        if (HearThroughout(s))
            return s.Settings();
    }
}

SynthSettings VarySound(const SynthSettings& current, WordGenerator& generator) {
    KanaRandom& random = generator.Random();
    // Should nothing be heard throughout, the first change is still a change.
    bool changed = false;
    SynthSettings firstChange = current;
    for (int attempt = 0; attempt < 20; ++attempt) {
        Scratch s(current);
        bool hasKana = s.IsTextValid() && s.GetKanaCount() > 0;
        if (hasKana && random.Chance(kTextChangePercent)) {
            std::string text = generator.Neighbour(s.GetText());
            s.SetText(text.c_str());
        }
        // Within the controls' ranges before anything is added: a file may hold any 32-bit value.
        if (hasKana)
            s.SetLengthScale(Clamp(Clamp(s.GetLengthScale()) + random.Between(-10, 10)));
        s.SetIntonation(Clamp(Clamp(s.GetIntonation()) + random.Between(-10, 10)));
        s.SetPitch(Clamp(Clamp(s.GetPitch()) + random.Between(-10, 10)));
        if (SameSettings(s.Settings(), current))
            continue;
        if (!changed) {
            changed = true;
            firstChange = s.Settings();
        }
        if (HearThroughout(s) && !SameSettings(s.Settings(), current))
            return s.Settings();
    }
    return firstChange;
}

SynthSettings SetVariation(const SynthSettings& source, std::uint32_t number) {
    WordGenerator generator(number);
    return VarySound(source, generator);
}
