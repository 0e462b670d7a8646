/*
 * Turns romaji letters into CP932 kana, one key at a time. Feed joins the lower-cased pending
 * letters with the new one and tries, in this order, a whole key, the beginning of a key, a lone n
 * and a doubled consonant; what fits none of them is refused. The pending letters keep the case
 * they were typed in, because that case picks the script once the mora is complete. ConvertRomaji
 * feeds a whole text through the same class, closes it with Finish and turns a refusal into a
 * message with a place.
 */
#include "kana/RomajiConverter.h"

#include <cstdio>
#include <map>
#include <set>

#include "kana/KanaTable.h"

namespace {

// No key is a prefix of another, so a key that matches is complete at once; n alone is the one
// letter that waits (n before a consonant is ん, before a vowel or y the start of な or にゃ).
constexpr std::pair<const char*, const char16_t*> kRomaji[] = {
    {"a", u"あ"},     {"i", u"い"},     {"u", u"う"},     {"e", u"え"},     {"o", u"お"},
    {"ka", u"か"},    {"ki", u"き"},    {"ku", u"く"},    {"ke", u"け"},    {"ko", u"こ"},
    {"kya", u"きゃ"}, {"kyi", u"きぃ"}, {"kyu", u"きゅ"}, {"kye", u"きぇ"}, {"kyo", u"きょ"},
    {"ga", u"が"},    {"gi", u"ぎ"},    {"gu", u"ぐ"},    {"ge", u"げ"},    {"go", u"ご"},
    {"gya", u"ぎゃ"}, {"gyi", u"ぎぃ"}, {"gyu", u"ぎゅ"}, {"gye", u"ぎぇ"}, {"gyo", u"ぎょ"},
    {"sa", u"さ"},    {"si", u"し"},    {"su", u"す"},    {"se", u"せ"},    {"so", u"そ"},
    {"shi", u"し"},   {"sha", u"しゃ"}, {"shu", u"しゅ"}, {"she", u"しぇ"}, {"sho", u"しょ"},
    {"sya", u"しゃ"}, {"syi", u"しぃ"}, {"syu", u"しゅ"}, {"sye", u"しぇ"}, {"syo", u"しょ"},
    {"za", u"ざ"},    {"zi", u"じ"},    {"zu", u"ず"},    {"ze", u"ぜ"},    {"zo", u"ぞ"},
    {"zya", u"じゃ"}, {"zyi", u"じぃ"}, {"zyu", u"じゅ"}, {"zye", u"じぇ"}, {"zyo", u"じょ"},
    {"ja", u"じゃ"},  {"ji", u"じ"},    {"ju", u"じゅ"},  {"je", u"じぇ"},  {"jo", u"じょ"},
    {"jya", u"じゃ"}, {"jyi", u"じぃ"}, {"jyu", u"じゅ"}, {"jye", u"じぇ"}, {"jyo", u"じょ"},
    {"ta", u"た"},    {"ti", u"ち"},    {"tu", u"つ"},    {"te", u"て"},    {"to", u"と"},
    {"chi", u"ち"},   {"cha", u"ちゃ"}, {"chu", u"ちゅ"}, {"che", u"ちぇ"}, {"cho", u"ちょ"},
    {"cya", u"ちゃ"}, {"cyi", u"ちぃ"}, {"cyu", u"ちゅ"}, {"cye", u"ちぇ"}, {"cyo", u"ちょ"},
    {"tya", u"ちゃ"}, {"tyi", u"ちぃ"}, {"tyu", u"ちゅ"}, {"tye", u"ちぇ"}, {"tyo", u"ちょ"},
    {"tsu", u"つ"},   {"tsa", u"つぁ"}, {"tsi", u"つぃ"}, {"tse", u"つぇ"}, {"tso", u"つぉ"},
    {"thi", u"てぃ"}, {"dhi", u"でぃ"}, {"da", u"だ"},    {"di", u"ぢ"},    {"du", u"づ"},
    {"de", u"で"},    {"do", u"ど"},    {"dya", u"ぢゃ"}, {"dyi", u"ぢぃ"}, {"dyu", u"ぢゅ"},
    {"dye", u"ぢぇ"}, {"dyo", u"ぢょ"}, {"na", u"な"},    {"ni", u"に"},    {"nu", u"ぬ"},
    {"ne", u"ね"},    {"no", u"の"},    {"nya", u"にゃ"}, {"nyi", u"にぃ"}, {"nyu", u"にゅ"},
    {"nye", u"にぇ"}, {"nyo", u"にょ"}, {"nn", u"ん"},    {"ha", u"は"},    {"hi", u"ひ"},
    {"hu", u"ふ"},    {"he", u"へ"},    {"ho", u"ほ"},    {"hya", u"ひゃ"}, {"hyi", u"ひぃ"},
    {"hyu", u"ひゅ"}, {"hye", u"ひぇ"}, {"hyo", u"ひょ"}, {"fa", u"ふぁ"},  {"fi", u"ふぃ"},
    {"fu", u"ふ"},    {"fe", u"ふぇ"},  {"fo", u"ふぉ"},  {"fya", u"ふゃ"}, {"fyu", u"ふゅ"},
    {"fyo", u"ふょ"}, {"ba", u"ば"},    {"bi", u"び"},    {"bu", u"ぶ"},    {"be", u"べ"},
    {"bo", u"ぼ"},    {"bya", u"びゃ"}, {"byi", u"びぃ"}, {"byu", u"びゅ"}, {"bye", u"びぇ"},
    {"byo", u"びょ"}, {"pa", u"ぱ"},    {"pi", u"ぴ"},    {"pu", u"ぷ"},    {"pe", u"ぺ"},
    {"po", u"ぽ"},    {"pya", u"ぴゃ"}, {"pyi", u"ぴぃ"}, {"pyu", u"ぴゅ"}, {"pye", u"ぴぇ"},
    {"pyo", u"ぴょ"}, {"ma", u"ま"},    {"mi", u"み"},    {"mu", u"む"},    {"me", u"め"},
    {"mo", u"も"},    {"mya", u"みゃ"}, {"myi", u"みぃ"}, {"myu", u"みゅ"}, {"mye", u"みぇ"},
    {"myo", u"みょ"}, {"ya", u"や"},    {"yi", u"い"},    {"yu", u"ゆ"},    {"ye", u"いぇ"},
    {"yo", u"よ"},    {"ra", u"ら"},    {"ri", u"り"},    {"ru", u"る"},    {"re", u"れ"},
    {"ro", u"ろ"},    {"rya", u"りゃ"}, {"ryi", u"りぃ"}, {"ryu", u"りゅ"}, {"rye", u"りぇ"},
    {"ryo", u"りょ"}, {"wa", u"わ"},    {"wi", u"うぃ"},  {"wu", u"う"},    {"we", u"うぇ"},
    {"wo", u"を"},    {"ca", u"か"},    {"ci", u"し"},    {"cu", u"く"},    {"ce", u"せ"},
    {"co", u"こ"},    {"qa", u"くぁ"},  {"qi", u"くぃ"},  {"qu", u"く"},    {"qe", u"くぇ"},
    {"qo", u"くぉ"},  {"xa", u"ぁ"},    {"xi", u"ぃ"},    {"xu", u"ぅ"},    {"xe", u"ぇ"},
    {"xo", u"ぉ"},    {"la", u"ぁ"},    {"li", u"ぃ"},    {"lu", u"ぅ"},    {"le", u"ぇ"},
    {"lo", u"ぉ"},    {"xya", u"ゃ"},   {"xyu", u"ゅ"},   {"xyo", u"ょ"},   {"lya", u"ゃ"},
    {"lyu", u"ゅ"},   {"lyo", u"ょ"},   {"xtu", u"っ"},   {"ltu", u"っ"},   {"xtsu", u"っ"},
    {"ltsu", u"っ"},
};

struct Tables {
    std::map<std::string, std::u16string> kana;
    std::set<std::string> prefixes;  // the proper prefixes of the keys
};

const Tables& RomajiTables() {
    // Built once, on the first call, and only read after that.
    static const Tables tables = [] {
        Tables t;
        for (auto [romaji, kana] : kRomaji) {
            std::string key(romaji);
            t.kana.emplace(key, kana);
            // For xtsu this stores x, xt and xts. The whole key is left out because Feed looks it
            // up in the other table first.
            for (std::size_t n = 1; n < key.size(); ++n)
                t.prefixes.insert(key.substr(0, n));
        }
        return t;
    }();
    return tables;
}

// The consonants whose doubling is っ (n doubles into ん instead).
bool Doubles(char letter) {
    // x and l are missing as well, so xx and ll are refused.
    return std::string_view("kgsztdhfbpmyrwjcq").find(letter) != std::string_view::npos;
}

// Plain ASCII comparison, so the result does not depend on the locale.
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

char Lower(char c) {
    return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerCase(const std::string& letters) {
    std::string lower;
    for (char c : letters)
        lower += Lower(c);
    return lower;
}

}  // namespace

std::string RomajiConverter::Spell(const std::u16string& hiragana, bool upper) const {
    return Cp932Kana(hiragana, katakanaMode || upper);
}

bool RomajiConverter::PendingUpper() const {
    for (char c : pending)
        if (IsUpper(c))
            return true;
    return false;
}

std::string RomajiConverter::PendingKana() const {
    // Finish and TakeNasal both build on this, which keeps the rule for a lone n in one place.
    return LowerCase(pending) == "n" ? Spell(u"ん", PendingUpper()) : std::string();
}

std::string RomajiConverter::TakeNasal() {
    // The kana has to be made before the clear, since its script depends on the case of the
    // pending letter.
    std::string kana = PendingKana();
    pending.clear();
    return kana;
}

RomajiConverter::Key RomajiConverter::Feed(char key) {
    Key result;
    const Tables& tables = RomajiTables();
    const std::string lowerPending = LowerCase(pending);
    const char letter = Lower(key);

    // These two come before the letter test, which would refuse them.
    if (key == '-' || key == '\'') {
        // A lone n is closed first, so n- gives んー. Other pending letters, such as ky, refuse the
        // key and stay pending.
        if (lowerPending == "n") {
            result.kana = TakeNasal();
        } else if (!pending.empty() || key == '\'') {
            result.refused = true;  // an apostrophe only ends an n
            return result;
        }
        // ー has the same bytes in both scripts, so no case is passed on.
        if (key == '-')
            result.kana += Spell(u"ー", false);
        return result;
    }
    if (letter < 'a' || letter > 'z') {
        result.refused = true;
        return result;
    }

    const std::string typed = lowerPending + letter;
    // nn is a key of its own and uses up both letters here, before the rule for a lone n is
    // reached: nna gives んあ, and nnna gives んな.
    if (auto found = tables.kana.find(typed); found != tables.kana.end()) {
        // The new key is not among the pending letters yet, so its case is tested separately: kA
        // gives カ.
        result.kana = Spell(found->second, PendingUpper() || IsUpper(key));
        pending.clear();
        return result;
    }
    // With k pending, y makes ky, the beginning of kya, so it is kept and no kana comes out yet.
    if (tables.prefixes.count(typed)) {
        pending += key;
        return result;
    }
    // Tested after the two lookups, so that na and ny have already been dealt with. Here nk gives
    // ん and leaves k pending.
    if (lowerPending == "n") {
        // n before a consonant: ん, and the consonant starts afresh.
        result.kana = TakeNasal();
        // Nothing is pending now, so this call cannot reach the same branch again and the
        // recursion stays one level deep.
        Key next = Feed(key);
        result.kana += next.kana;
        result.refused = next.refused;
        return result;
    }
    // The size test limits doubling to the first letter of a mora: kk gives っ, but kyy is refused.
    // tc needs its own test because its letters differ.
    if ((lowerPending.size() == 1 && lowerPending[0] == letter && Doubles(letter)) ||
        (lowerPending == "t" && letter == 'c')) {
        // A doubled consonant (kk, tch): っ, and the second letter starts the mora.
        result.kana = Spell(u"っ", PendingUpper());
        // The second letter keeps its own case for the mora it starts: Kka gives ッ and then か.
        pending = std::string(1, key);
        return result;
    }
    // The pending letters stay untouched, and ConvertRomaji reads them for its message.
    result.refused = true;
    return result;
}

bool RomajiConverter::Backspace() {
    if (pending.empty())
        return false;
    // Only letters still pending can be taken back; kana that Feed has returned are not held here.
    pending.pop_back();
    return true;
}

bool RomajiConverter::Finish(std::string& kana) {
    // The argument is overwritten, not appended to, and ends up empty unless an n was pending.
    kana = PendingKana();
    if (!kana.empty())
        pending.clear();
    return pending.empty();
}

namespace {

// The character that starts at byte i, quoted; a control character by its code, so that no
// message carries it raw.
std::string QuotedCharacter(std::string_view text, std::size_t i) {
    // i must be below text.size(). The cast makes bytes from 0x80 up compare as positive numbers.
    auto byte = static_cast<unsigned char>(text[i]);
    // The controls above ASCII take two bytes in UTF-8, and the second equals the code: 0xC2 0x85
    // is U+0085.
    int control = -1;
    if (byte < 0x20 || byte == 0x7F)
        control = byte;
    else if (byte == 0xC2 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80)
        control = static_cast<unsigned char>(text[i + 1]);  // U+0080 to U+009F
    if (control >= 0) {
        char shown[40];
        std::snprintf(shown, sizeof shown, "the control character U+%04X", static_cast<unsigned>(control));
        return shown;
    }
    std::size_t end = i + 1;
    // A UTF-8 character has at most three continuation bytes. One that is cut short is quoted with
    // the bytes that are there.
    while (end < text.size() && end - i < 4 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return "'" + std::string(text.substr(i, end - i)) + "'";
}

}  // namespace

RomajiResult ConvertRomaji(std::string_view romaji, bool katakana) {
    RomajiResult result;
    RomajiConverter converter(katakana);
    std::size_t character = 0;  // 1-based count of the characters read
    for (std::size_t i = 0; i < romaji.size(); ++i) {
        auto byte = static_cast<unsigned char>(romaji[i]);
        if ((byte & 0xC0) == 0x80)
            continue;  // a UTF-8 continuation byte: the character was counted at its lead byte
        ++character;
        // The refusal message further down quotes a single byte, which would split a character
        // such as あ, so these are reported here.
        if (byte >= 0x80 || byte < 0x20 || byte == 0x7F) {
            result.letter = character;
            result.error = QuotedCharacter(romaji, i) + " (character " + std::to_string(character) +
                           ") is not a romaji letter";
            return result;
        }
        RomajiConverter::Key key = converter.Feed(romaji[i]);
        // Added before the refusal is looked at, because a refused key can still bring the ん of a
        // pending n.
        result.text += key.kana;
        if (key.refused) {
            // The pending letters are ASCII, one character each, just before this one: the first
            // of them is where the kana stop (q in qn), else this character itself.
            const std::string& pending = converter.Pending();
            // In dokkaqn the n is character 7 and q is pending, so the place is 7 - 1 = 6. In ka1
            // nothing is pending and it is 3.
            result.letter = character - pending.size();
            const char first = pending.empty() ? romaji[i] : pending[0];
            result.error = "'" + std::string(1, first) + "' (character " + std::to_string(result.letter) +
                           ") cannot be converted to kana" +
                           (pending.empty() ? "" : ": no kana starts with '" + pending + romaji[i] + "'");
            return result;
        }
    }
    std::string last;
    if (!converter.Finish(last)) {
        // Everything before the pending letters was ASCII, one character a byte.
        std::size_t pendingStart = character - converter.Pending().size() + 1;
        // The last character read is itself pending here, unlike a refused key above, hence the +
        // 1: kak gives 3 - 1 + 1 = 3.
        result.letter = pendingStart;
        result.error = "'" + converter.Pending() + "' (from character " + std::to_string(pendingStart) +
                       ") is not a whole kana";
        return result;
    }
    // Adds the ん of a final n, as in hon; otherwise it is empty.
    result.text += last;
    result.ok = true;
    return result;
}
