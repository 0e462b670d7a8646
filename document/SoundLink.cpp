/*
 * Turns a sound's record and noise seed into one line of text and back. Reading takes two steps:
 * ParseLink takes the text apart into a SoundLink, and LinkRecord fills a record from it; writing
 * is FormatLink alone. A link leaves out what can be worked out again: a setting at its default,
 * and a total length that follows from the scale and the kana count. Reading takes a missing
 * setting from SoundLink's initialisers, while writing compares with NewDocumentSettings, so the
 * two sets of defaults must stay equal.
 */
#include "document/SoundLink.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "kana/KanaDecoder.h"
#include "kana/Utf8.h"

namespace {

// Held in 64 bits, so that a parsed number is compared with these bounds before it is narrowed.
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kSeedMax = std::numeric_limits<std::uint32_t>::max();
// An entry's position is the record's rateIndex or, for the widths, its bitsIndex: R22 is read as
// index 1, and index 1 is written as R22. Reordering a list changes which index a link's number
// gives.
constexpr int kRatesKhz[] = {11, 22, 44};
constexpr int kWidths[] = {8, 16};

// Plain comparisons do not depend on the locale and allow a negative char, such as a byte of a
// kana may be; isalnum promises neither.
bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// -1 marks a character that is no hex digit. Small letters are read too, though EncodeWord writes
// capitals.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// %XX into its byte, once; false with bad set to the escape that is not one.
bool PercentDecode(std::string_view in, std::string& out, std::string& bad) {
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        // A digit missing at the end of the text counts as a wrong one, so neither index runs past
        // the end: a final '%4' gives high 4 and low -1.
        const int high = i + 1 < in.size() ? HexValue(in[i + 1]) : -1;
        const int low = i + 2 < in.size() ? HexValue(in[i + 2]) : -1;
        if (high < 0 || low < 0) {
            // The '%' and what follows of it in ASCII, so that the message never cuts a character.
            std::size_t length = 1;
            while (length < 3 && i + length < in.size() && static_cast<unsigned char>(in[i + length]) < 0x80)
                ++length;
            bad = std::string(in.substr(i, length));
            return false;
        }
        // %E3 gives 14 * 16 + 3 = 227, the first byte of a kana; its other bytes follow from their
        // own escapes.
        out += static_cast<char>(high * 16 + low);
        // Skips the two digits, and the loop's own step the '%'. The new byte is not looked at
        // again, so '%2541' becomes '%41', not 'A'.
        i += 2;
    }
    return true;
}

// Letters and digits stand as they are, and so does every character from U+00A0 up (the kana):
// all of them are safe in a URL fragment and in a shell word. Every other byte, ASCII signs and
// controls, is a percent escape, so that '.', '#' and '%' never stand in a word.
std::string EncodeWord(std::string_view word) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    while (!word.empty()) {
        const std::size_t length = Utf8SequenceLength(word);
        const auto lead = static_cast<unsigned char>(word[0]);
        // U+0080 to U+009F are C2 80 to C2 9F: well-formed UTF-8, but controls, so they are
        // escaped. The length is tested first, so word[1] is read only where it exists.
        const bool c1Control = length == 2 && lead == 0xC2 && static_cast<unsigned char>(word[1]) < 0xA0;
        const bool plain = length == 1 ? IsAsciiLetterOrDigit(word[0]) : length > 1 && !c1Control;
        // Where the length is 0, one byte is taken and escaped, so that the loop always moves on.
        const std::size_t taken = length == 0 ? 1 : length;
        if (plain) {
            out.append(word.substr(0, taken));
        } else {
            for (std::size_t i = 0; i < taken; ++i) {
                const auto byte = static_cast<unsigned char>(word[i]);
                out += '%';
                out += kHex[byte >> 4];
                out += kHex[byte & 0x0F];
            }
        }
        word.remove_prefix(taken);
    }
    return out;
}

// "https:" and the like at the start of an address.
bool StartsWithScheme(std::string_view text, std::size_t& colon) {
    // Set even when the answer is false. ParseLink uses it only after a true answer, to quote the
    // scheme with its ':'.
    colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 ||
        !(IsCapital(text[0]) || (text[0] >= 'a' && text[0] <= 'z')))
        return false;
    return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon),
                       [](char c) { return IsAsciiLetterOrDigit(c) || c == '+' || c == '-' || c == '.'; });
}

// The kana count of a record's text, 0 when it is empty or does not decode. LengthOfScale then
// gives 0 ms, for the reader and the writer alike.
int KanaCountOf(const char* text) {
    // A record from a file may lack its NUL; decode a terminated copy.
    char copy[kTextFieldSize + 1] = {};
    // Takes the whole field; copy is one byte longer and zeroed, so it ends in a NUL even when the
    // field is full.
    std::memcpy(copy, text, kTextFieldSize);
    if (copy[0] == '\0')
        return 0;
    KanaDecoder decoder;
    auto sequence = decoder.Decode(copy);
    return sequence ? sequence->Count() : 0;
}

// One setting of a link: its letter, what it is, and the values it takes.
struct Setting {
    char letter;
    const char* meaning;
    std::int64_t low, high;
};

// The letters may stand in any order in a link; the order here only numbers the seen flags of
// ParseSettings. R and B are checked against their lists instead of these bounds, so R30 is
// refused although it lies between 11 and 44.
constexpr Setting kSettings[] = {
    {'L', "the length per kana", kInt32Min, kInt32Max},
    {'M', "the whole length in milliseconds", kInt32Min, kInt32Max},
    {'F', "the length set by hand", 0, 1},
    {'V', "the volume", kInt32Min, kInt32Max},
    {'I', "the intonation", kInt32Min, kInt32Max},
    {'P', "the pitch", kInt32Min, kInt32Max},
    {'R', "the sample rate in kHz", 11, 44},
    {'B', "the sample width in bits", 8, 16},
    {'S', "the noise seed", 0, kSeedMax},
};

// A whole number: an optional '-' and at least one digit, nothing else. Values far outside every
// range are kept at a bound that is itself out of range.
bool ParseNumber(std::string_view text, std::int64_t& value) {
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.remove_prefix(1);
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit))
        return false;
    // Capping after each digit keeps value at 4294967296 or less, so value * 10 + 9 fits in 64
    // bits however long the number is.
    value = 0;
    for (char c : text)
        value = std::min<std::int64_t>(value * 10 + (c - '0'), kSeedMax + 1);
    if (negative)
        value = -value;
    return true;
}

// Gives nothing back, so that ParseLink can fill error and return in one statement; ParseSettings
// returns a bool and uses it only to fill error. The part is copied, as it may be a view into one
// of ParseLink's local strings.
std::optional<SoundLink> Refuse(LinkError& error, std::string_view part, const std::string& message) {
    error = {std::string(part), message};
    return std::nullopt;
}

// The settings after the version, into link; false with error set.
bool ParseSettings(std::string_view rest, SoundLink& link, LinkError& error) {
    bool seen[std::size(kSettings)] = {};
    while (!rest.empty()) {
        // A token is the first character, whatever it is, and everything up to the next capital:
        // 'L70P30S12345' gives 'L70', 'P30' and 'S12345'. Starting at 1 makes every turn consume
        // something.
        std::size_t end = 1;
        while (end < rest.size() && !IsCapital(rest[end]))
            ++end;
        const std::string_view token = rest.substr(0, end);
        rest.remove_prefix(end);
        const std::string quoted = "'" + std::string(token) + "'";
        const Setting* setting = std::find_if(std::begin(kSettings), std::end(kSettings),
                                              [&](const Setting& s) { return s.letter == token[0]; });
        if (setting == std::end(kSettings)) {
            Refuse(
                error, token,
                "the link's " + quoted +
                    " is not a setting: each is one of the letters L, M, F, V, I, P, R, B, S and a number");
            return false;
        }
        const std::string name = std::string(1, setting->letter) + " (" + setting->meaning + ")";
        // The setting's place in the table is its index in seen. A repeated letter is refused even
        // with the same value, so neither the first nor the last one silently wins.
        bool& given = seen[setting - kSettings];
        if (given) {
            Refuse(error, token, "the link's " + quoted + " gives " + name + " a second time");
            return false;
        }
        given = true;
        std::int64_t value = 0;
        if (!ParseNumber(token.substr(1), value)) {
            Refuse(error, token, "the link's " + quoted + ": " + name + " needs a whole number");
            return false;
        }
        const auto inList = [&](const auto& list) {
            return std::find(std::begin(list), std::end(list), value);
        };
        // Stays empty while the value is allowed; otherwise it holds the end of the message and
        // causes the refusal below.
        std::string range;
        switch (setting->letter) {
            case 'R':
                if (inList(kRatesKhz) == std::end(kRatesKhz))
                    range = "11, 22 or 44";
                else
                    link.rateIndex = static_cast<std::int32_t>(inList(kRatesKhz) - std::begin(kRatesKhz));
                break;
            case 'B':
                if (inList(kWidths) == std::end(kWidths))
                    range = "8 or 16";
                else
                    link.bitsIndex = static_cast<std::int32_t>(inList(kWidths) - std::begin(kWidths));
                break;
            default:
                // F is the only entry whose high is 1, so only it gets the short wording.
                if (value < setting->low || value > setting->high)
                    range = setting->high == 1 ? "0 or 1"
                                               : "from " + std::to_string(setting->low) + " to " +
                                                     std::to_string(setting->high);
                break;
        }
        if (!range.empty()) {
            Refuse(error, token, "the link's " + quoted + " is out of range: " + name + " is " + range);
            return false;
        }
        // Narrowed only after the range check. A seed may reach 4294967295, more than v32 holds,
        // so S takes it from value instead.
        const auto v32 = static_cast<std::int32_t>(value);
        switch (setting->letter) {
            case 'L':
                link.lengthScale = v32;
                break;
            case 'M':
                link.lengthMs = v32;
                break;
            case 'F':
                link.lengthManual = v32;
                break;
            case 'V':
                link.volume = v32;
                break;
            case 'I':
                link.intonation = v32;
                break;
            case 'P':
                link.pitch = v32;
                break;
            case 'S':
                link.seed = static_cast<std::uint32_t>(value);
                break;
            // R and B end here: their indexes were stored along with the list check.
            default:
                break;
        }
    }
    return true;
}

}  // namespace

// The ':' catches an address without a fragment, even one with no '.', so that ParseLink can say
// what it lacks. EncodeWord escapes a ':' in a word.
bool LooksLikeLink(std::string_view text) {
    return text.find_first_of(".#%:") != std::string_view::npos;
}

std::optional<SoundLink> ParseLink(std::string_view text, LinkError& error) {
    std::string_view body = text;
    std::size_t colon = 0;
    // The '#' is looked for before the '.', because the host name of an address has dots of its
    // own that would be taken for the end of the word.
    if (std::size_t hash = text.find('#'); hash != std::string_view::npos) {
        body = text.substr(hash + 1);
        if (body.empty())
            return Refuse(error, "#", "the address has no link after its '#'");
    } else if (StartsWithScheme(text, colon)) {
        return Refuse(error, text.substr(0, colon + 1),
                      "the address '" + std::string(text) + "' holds no link: the link follows a '#'");
    }

    // A link percent-encoded whole, its '.' too, is read once decoded.
    std::string whole, bad;
    std::size_t dot = body.find('.');
    if (dot == std::string_view::npos && body.find('%') != std::string_view::npos &&
        PercentDecode(body, whole, bad) && whole.find('.') != std::string::npos) {
        // body now views whole, which is declared outside this block so that it lasts to the
        // return. The word is decoded once more below, undoing its own escapes: '%2521%2E1'
        // becomes '%21.1' here, and its word then '!'.
        body = whole;
        dot = body.find('.');
    }
    if (dot == std::string_view::npos)
        return Refuse(error, body,
                      "'" + std::string(body) +
                          "' is not a link: it has no '.' after the word (a link is the word, '.', the "
                          "version 1 and the settings, as in ぴゅーん.1P30)");

    SoundLink link;
    // The split at the first '.' comes before the decoding, so a '.' that the word holds as %2E
    // does not end it.
    if (!PercentDecode(body.substr(0, dot), link.word, bad))
        return Refuse(error, bad, "the link's word has '" + bad + "', which is not a percent escape (%XX)");
    if (link.word.empty())
        return Refuse(error, ".", "the link has no word before its '.'");
    // A record's text ends at its first NUL, so such a word would be cut short there.
    if (link.word.find('\0') != std::string::npos)
        return Refuse(error, "%00", "the link's word holds a NUL character (%00)");
    if (!IsUtf8(link.word))
        return Refuse(error, body.substr(0, dot),
                      "the link's word '" + std::string(body.substr(0, dot)) + "' is not UTF-8 text");

    std::string rest;
    if (!PercentDecode(body.substr(dot + 1), rest, bad))
        return Refuse(error, bad, "the link has '" + bad + "', which is not a percent escape (%XX)");
    // All the leading digits are the version, compared as text: '1P30' is version 1, while '12P30'
    // and '01P30' are refused.
    std::size_t digits = 0;
    while (digits < rest.size() && IsDigit(rest[digits]))
        ++digits;
    const std::string version = rest.substr(0, digits);
    if (version.empty())
        return Refuse(error, "." + rest.substr(0, 1),
                      "the link's '." + rest.substr(0, 1) +
                          "' has no version after the '.' (this program's links are of version " +
                          std::to_string(kLinkVersion) + ")");
    if (version != std::to_string(kLinkVersion))
        return Refuse(error, "." + version,
                      "the link's '." + version + "' says version " + version +
                          "; this program reads links of version " + std::to_string(kLinkVersion));
    if (!ParseSettings(std::string_view(rest).substr(digits), link, error))
        return std::nullopt;
    return link;
}

SynthSettings LinkRecord(const SoundLink& link, std::string_view cp932) {
    SynthSettings s = NewDocumentSettings();
    // At most kTextRecordBytes are copied, so the last byte of the zeroed field stays as the NUL.
    // The text must be in place before the length, which counts its kana.
    std::memcpy(s.text, cp932.data(), std::min<std::size_t>(cp932.size(), kTextRecordBytes));
    s.lengthScale = link.lengthScale;
    // Tests whether M was given, not its value, so M0 means 0 ms. Without M, scale 50 and three
    // kana give (4 * 50 + 50) * 3 = 750 ms.
    s.lengthMs = link.lengthMs ? *link.lengthMs : LengthOfScale(link.lengthScale, KanaCountOf(s.text));
    s.lengthManual = link.lengthManual;
    s.volume = link.volume;
    s.intonation = link.intonation;
    s.pitch = link.pitch;
    s.rateIndex = link.rateIndex;
    s.bitsIndex = link.bitsIndex;
    return s;
}

std::optional<std::string> FormatLink(const SynthSettings& record, std::string_view word, std::uint32_t seed,
                                      LinkError& error) {
    const auto refuse = [&](const char* field, std::int32_t value, const std::string& why) {
        error = {field, std::string(field) + " " + std::to_string(value) + ": " + why};
        return std::nullopt;
    };
    if (word.empty()) {
        error = {"text", "text: the text is empty, and a link begins with its word"};
        return std::nullopt;
    }
    if (record.lengthManual != 0 && record.lengthManual != 1)
        return refuse("lengthManual", record.lengthManual, "a link carries 0 or 1");
    // This check and the next also keep the lookups in kRatesKhz and kWidths below within their
    // lists.
    if (record.rateIndex < 0 || record.rateIndex > 2)
        return refuse("rateIndex", record.rateIndex, "no sample rate has this index, so no link carries it");
    if (record.bitsIndex < 0 || record.bitsIndex > 1)
        return refuse("bitsIndex", record.bitsIndex, "no sample width has this index, so no link carries it");

    std::string link = EncodeWord(word) + "." + std::to_string(kLinkVersion);
    // Takes 64 bits so that a seed above 2147483647 is written as a positive number.
    const auto put = [&](char letter, std::int64_t value) { link += letter + std::to_string(value); };
    const SynthSettings defaults = NewDocumentSettings();
    if (record.lengthScale != defaults.lengthScale)
        put('L', record.lengthScale);
    // Written only where LinkRecord would not derive the same length from this text and scale: for
    // three kana at scale 50, 750 ms is left out and 800 ms becomes M800.
    if (record.lengthMs != LengthOfScale(record.lengthScale, KanaCountOf(record.text)))
        put('M', record.lengthMs);
    if (record.lengthManual != defaults.lengthManual)
        put('F', record.lengthManual);
    if (record.volume != defaults.volume)
        put('V', record.volume);
    if (record.intonation != defaults.intonation)
        put('I', record.intonation);
    if (record.pitch != defaults.pitch)
        put('P', record.pitch);
    if (record.rateIndex != defaults.rateIndex)
        put('R', kRatesKhz[record.rateIndex]);
    if (record.bitsIndex != defaults.bitsIndex)
        put('B', kWidths[record.bitsIndex]);
    // Seed 0 is what a link without S reads as. Scale 70, pitch 30 and seed 12345, with the rest
    // at the defaults, end the link as '.1L70P30S12345'.
    if (seed != 0)
        put('S', seed);
    return link;
}
