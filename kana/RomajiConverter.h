#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Romaji to kana, by the rules of Japanese romaji keyboard input: ka → か, kya → きゃ, shi/si → し,
// chi/ti → ち, tsu/tu → つ, fu/hu → ふ, ja/jya/zya → じゃ, nn, n' or n before a consonant → ん,
// a doubled consonant → っ and the mora (kka → っか, tch → っち), - → ー, x or l before a small
// kana (xtu/ltu → っ, xa/la → ぁ). Letters are read without regard to case; a mora with an upper-case
// letter in it comes out in katakana (Shift while typing), as does every mora in katakana mode.
// The kana are CP932 bytes, as every text of the program.
//
// Fed one letter at a time, it holds the letters of a mora not yet complete (Pending); Backspace
// takes back the last of them.
class RomajiConverter {
public:
    explicit RomajiConverter(bool katakana = false) : katakanaMode(katakana) {}

    void SetKatakana(bool on) { katakanaMode = on; }
    bool Katakana() const { return katakanaMode; }

    struct Key {
        std::string kana;      // CP932 made by this key, possibly empty (ん then the next mora's start)
        bool refused = false;  // the key cannot continue the pending letters; it was not taken
    };
    // One typed character. A refused key leaves the pending letters as they were, though a
    // pending n may have become ん first (nv: ん made, v refused).
    Key Feed(char key);

    // The letters typed towards the next mora, as typed.
    const std::string& Pending() const { return pending; }
    // Takes back the last pending letter; false when none is pending.
    bool Backspace();
    // The end of the input: a pending n becomes ん. False, with the letters kept, when other letters
    // are pending (they make no mora yet).
    bool Finish(std::string& kana);
    // What the pending letters make should the input end now: ん for a pending n, nothing for
    // other letters (they make no mora yet). Nothing is taken.
    std::string PendingKana() const;
    void Clear() { pending.clear(); }

private:
    std::string Spell(const std::u16string& hiragana, bool upper) const;
    bool PendingUpper() const;
    // The pending n as ん, in the case it was typed in; no letters are pending after it.
    std::string TakeNasal();

    bool katakanaMode;
    std::string pending;
};

struct RomajiResult {
    bool ok = false;
    std::string text;        // CP932 kana when ok
    std::size_t letter = 0;  // when not ok: the 1-based place of the first character not converted
    std::string error;       // when not ok: one line in English, quoting that character and its place
};

// A whole romaji text to kana. Fails at the first character that cannot be converted to kana: the
// first letter of a mora that the next character cannot continue (q in dokkaqn), a character that is
// no romaji (ka1), or the first letter of a mora left incomplete at the end (kak).
RomajiResult ConvertRomaji(std::string_view romaji, bool katakana = false);
