/*
 * Parses by recursive descent with one cursor that moves forward over the text. Read starts it;
 * Value chooses by the first character, and Object and Array call Value again for what they hold.
 * Each step leaves the cursor just past what it took and returns false at the first fault, which
 * ends the whole parse, so a half-filled value never leaves Read. The result owns copies of its
 * strings, so the text need not outlive the call.
 */
#pragma once

// A strict reader of one JSON document, for checking the tool's --json forms in process: no
// trailing commas, no raw control characters in strings, well-formed UTF-8, nothing after the
// value but white space. Numbers keep their text as written, so that they compare exactly with
// the tool's text forms.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kana/Utf8.h"

struct JsonValue {
    // Says which of the fields below is meaningful; the others keep their defaults.
    enum class Kind { Null, Boolean, Number, String, Array, Object } kind = Kind::Null;
    bool boolean = false;
    std::string text;  // a number as written, or a string's decoded UTF-8
    std::vector<JsonValue> items;
    // Sorted by name, so the order in the document is not kept.
    std::map<std::string, JsonValue> members;

    bool Has(const std::string& name) const { return members.count(name) != 0; }
    // Throws std::out_of_range when the name is absent, and so for every value that is not an
    // object. Ask Has first where a name may be missing.
    const JsonValue& operator[](const std::string& name) const { return members.at(name); }
};

class JsonReader {
public:
    // The value of the whole text, or nothing when it is not exactly one well-formed document.
    static std::optional<JsonValue> Read(std::string_view text) {
        JsonReader reader(text);
        JsonValue value;
        if (!reader.Value(value, 0))
            return std::nullopt;
        // White space may follow the value, such as the newline that ends the tool's output;
        // anything after that makes the text not one document.
        reader.Blank();
        if (reader.at != text.size())
            return std::nullopt;
        return value;
    }

private:
    explicit JsonReader(std::string_view t) : text(t) {}

    bool Value(JsonValue& value, int depth) {
        Blank();
        // The limit bounds the recursion: the outermost value has depth 0, so 65 nested arrays are
        // read and a 66th is refused. The end check protects the read of text[at] below and
        // refuses an empty text.
        if (depth > 64 || at >= text.size())
            return false;
        const char c = text[at];
        if (c == '{')
            return Object(value, depth);
        if (c == '[')
            return Array(value, depth);
        if (c == '"') {
            value.kind = JsonValue::Kind::String;
            return String(value.text);
        }
        // What follows the word is not looked at here. In "nullx" the null is taken, and the x is
        // then refused by Read or by the enclosing array or object, which expect something else
        // there.
        for (auto [word, kind, flag] : {std::tuple{"null", JsonValue::Kind::Null, false},
                                        std::tuple{"true", JsonValue::Kind::Boolean, true},
                                        std::tuple{"false", JsonValue::Kind::Boolean, false}}) {
            if (text.substr(at, std::string_view(word).size()) == word) {
                at += std::string_view(word).size();
                value.kind = kind;
                value.boolean = flag;
                return true;
            }
        }
        // Anything not recognised above is tried as a number, and Number refuses it if it does not
        // start like one.
        value.kind = JsonValue::Kind::Number;
        return Number(value.text);
    }

    bool Object(JsonValue& value, int depth) {
        value.kind = JsonValue::Kind::Object;
        // Value has already seen the brace, so it is skipped unchecked.
        ++at;
        Blank();
        if (Take('}'))
            return true;
        // After a comma a name must come, so "{\"a\":1,}" fails in String on the closing brace.
        do {
            Blank();
            std::string name;
            // A repeated name is refused. It has to be tested before members[name] below, which
            // creates the entry.
            if (!String(name) || value.members.count(name))
                return false;
            Blank();
            if (!Take(':') || !Value(value.members[name], depth + 1))
                return false;
            Blank();
        } while (Take(','));
        return Take('}');
    }

    bool Array(JsonValue& value, int depth) {
        value.kind = JsonValue::Kind::Array;
        ++at;
        Blank();
        if (Take(']'))
            return true;
        do {
            // The element is added first and filled in place. The reference stays valid because
            // the nested call changes that element and not this vector.
            value.items.emplace_back();
            if (!Value(value.items.back(), depth + 1))
                return false;
            Blank();
        } while (Take(','));
        return Take(']');
    }

    bool Number(std::string& out) {
        const std::size_t start = at;
        Take('-');
        // A leading zero stands alone. For "01" this takes the 0 and succeeds, and the 1 left over
        // is refused by the caller.
        if (Take('0')) {
        } else if (!Digits()) {
            return false;
        }
        if (Take('.') && !Digits())
            return false;
        if (Take('e') || Take('E')) {
            if (!Take('+'))
                Take('-');
            if (!Digits())
                return false;
        }
        // Copied unconverted, so "70" and "70.0" stay different.
        out = std::string(text.substr(start, at - start));
        return true;
    }

    bool Digits() {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at > start;
    }

    // Appends the decoded characters to out, quotes left off. On failure out may hold a part of
    // them.
    bool String(std::string& out) {
        if (!Take('"'))
            return false;
        while (at < text.size()) {
            const auto c = static_cast<unsigned char>(text[at]);
            if (c == '"') {
                ++at;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c != '\\') {
                // Takes the whole sequence at once, so the loop always stands at the start of a
                // character.
                if (!Utf8(out))
                    return false;
                continue;
            }
            if (++at >= text.size())
                return false;
            const char e = text[at++];
            const char* plain = "\"\\/bfnrt";
            const char* meant = "\"\\/\b\f\n\r\t";
            // The two strings run in parallel: 'n' is at index 5 of plain, and meant[5] is the
            // newline.
            if (const char* found = e ? std::char_traits<char>::find(plain, 8, e) : nullptr) {
                out += meant[found - plain];
                continue;
            }
            if (e != 'u')
                return false;
            std::uint32_t code = 0;
            if (!Hex4(code))
                return false;
            if (code >= 0xD800 && code <= 0xDBFF) {
                std::uint32_t low = 0;
                if (!Take('\\') || !Take('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF)
                    return false;
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            } else if (code >= 0xDC00 && code <= 0xDFFF) {
                return false;
            }
            AppendUtf8(static_cast<char32_t>(code), out);
        }
        // The text ended before a closing quote.
        return false;
    }

    // One well-formed UTF-8 sequence copied to out.
    bool Utf8(std::string& out) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // Length 0 marks a byte that cannot start a sequence: a continuation byte, C0 and C1, or
        // anything from F5 up.
        const std::size_t length = lead < 0x80                    ? 1
                                   : lead >= 0xC2 && lead <= 0xDF ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        if (length == 0 || at + length > text.size())
            return false;
        // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three
        // and 0x07 for four.
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3F);
        }
        // The smallest code that needs each length, indexed by length. E0 80 AF would give 0x2F,
        // which is below 0x800, so it is refused as overlong.
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        out.append(text.substr(at, length));
        at += length;
        return true;
    }

    // Shifts four digits of either case into code, which must be zero on entry.
    bool Hex4(std::uint32_t& code) {
        for (int i = 0; i < 4; ++i, ++at) {
            if (at >= text.size())
                return false;
            const char h = text[at];
            const int digit = h >= '0' && h <= '9'   ? h - '0'
                              : h >= 'a' && h <= 'f' ? h - 'a' + 10
                              : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return false;
            code = code << 4 | static_cast<std::uint32_t>(digit);
        }
        return true;
    }

    // Moves the cursor only on a match, so callers can try one character after another.
    bool Take(char c) {
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }

    void Blank() {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            ++at;
    }

    std::string_view text;
    std::size_t at = 0;
};
