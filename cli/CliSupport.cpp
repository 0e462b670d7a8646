#include "CliSupport.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <iterator>

#include "Cp932.h"
#include "KanaDecoder.h"
#include "RomajiConverter.h"
#include "ShiftJis.h"

namespace cli {

namespace {

Failure WithWindowText(const Failure& failure, const char* windowText) {
    std::string text = windowText;
    if (std::size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, failure.detail);
    return {Failure::What::Text, failure.code, Describe(failure) + " (" + text + ")"};
}

int ExitCode(const Failure& failure) {
    return !failure ? 0 : failure.what == Failure::What::Usage ? 2 : 1;
}

// A whole-string seed, 0 to 4294967295, or nothing.
std::optional<std::uint32_t> ParseSeed(const std::string& text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

}  // namespace

Failure WhenOpening(const Failure& failure) {
    using What = Failure::What;
    if (failure.what != What::Open && failure.what != What::Read && failure.what != What::NotAFile)
        return failure;
    return WithWindowText(failure, kCannotOpenFile);
}

Failure WhenSaving(const Failure& failure, const char* windowText) {
    return failure ? WithWindowText(failure, windowText) : failure;
}

int Report(std::ostream& err, const char* prefix, const Failure& failure) {
    if (failure)
        err << prefix << Describe(failure) << "\n";
    return ExitCode(failure);
}

std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

Failure ParseIntOption(const std::string& option, const std::string& text, std::optional<int>& value) {
    std::optional<int> parsed = ParseInt(text);
    if (!parsed)
        return Usage(option + " needs a whole number, not '" + text + "'");
    value = parsed;
    return {};
}

Failure InRange(const std::optional<int>& value, int low, int high, const std::string& option) {
    if (!value || (*value >= low && *value <= high))
        return {};
    return Usage(option + " must be between " + std::to_string(low) + " and " + std::to_string(high) +
                 ", not " + std::to_string(*value));
}

Failure ParseSeedOption(const std::string& value, std::optional<std::uint32_t>& seed) {
    if (!(seed = ParseSeed(value)))
        return Usage("--seed needs a whole number from 0 to 4294967295, not '" + value + "'");
    return {};
}

void ArgList::Settle() {
    attached.reset();
    option = false;
    while (at < items.size() && !optionsEnded && items[at] == "--") {
        optionsEnded = true;
        ++at;
    }
    if (at >= items.size()) {
        current.clear();
        return;
    }
    const std::string& arg = items[at];
    option = !optionsEnded && cli::IsOption(arg);
    std::size_t equals = arg.find('=');
    if (option && arg.rfind("--", 0) == 0 && equals != std::string::npos) {
        current = arg.substr(0, equals);
        attached = arg.substr(equals + 1);
    } else {
        current = arg;
    }
}

Failure ArgList::Value(std::string& value) {
    if (attached) {
        value = std::move(*attached);
        attached.reset();
        return {};
    }
    if (at + 1 >= items.size())
        return Usage(current + " needs a value");
    value = items[++at];
    return {};
}

Failure ArgList::RefuseAttachedValue() const {
    if (!attached)
        return {};
    return Usage(current + " takes no value");
}

namespace {
std::istream* standardInput = nullptr;
}

std::istream& StandardInput() {
    return standardInput ? *standardInput : std::cin;
}

void SetStandardInput(std::istream* in) {
    standardInput = in;
}

Failure ReadTextFromStandardInput(std::string& text) {
    // Far more than any sound word, and a bound for an endless input.
    constexpr std::size_t kLongestLine = 65536;
    std::streambuf* in = StandardInput().rdbuf();
    text.clear();
    bool newline = false;
    for (int c; in && (c = in->sbumpc()) != std::char_traits<char>::eof();) {
        if (c == '\n') {
            newline = true;
            break;
        }
        if (text.size() >= kLongestLine)
            return {Failure::What::Text, 0, "the text on standard input is too long"};
        text.push_back(static_cast<char>(c));
    }
    if (!in)
        return {Failure::What::Read, 0, "standard input"};
    if (newline && in->sgetc() != std::char_traits<char>::eof())
        return {Failure::What::Text, 0, "expected one line of text on standard input, got more"};
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return {};
}

Failure ReadBytesFromStandardInput(std::size_t limit, std::vector<std::uint8_t>& bytes) {
    std::istream& in = StandardInput();
    bytes.clear();
    char buffer[4096];
    while (bytes.size() <= limit && in) {
        in.read(buffer, sizeof buffer);
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    }
    if (in.bad())
        return {Failure::What::Read, 0, "standard input"};
    if (bytes.size() > limit)
        bytes.resize(limit + 1);
    return {};
}

Failure RomajiToCp932(const std::string& romaji, std::string& out) {
    RomajiResult r = ConvertRomaji(romaji);
    out = r.ok ? r.text : std::string();
    if (!r.ok)
        return {Failure::What::Text, 0, "the romaji cannot be converted to kana: " + r.error};
    return {};
}

namespace {

Failure NotASound(const std::string& why) {
    return {Failure::What::Text, 0, "the text cannot be made into a sound: " + why};
}

}  // namespace

Failure TextToCp932(const std::string& text, bool romaji, std::string& cp932) {
    if (Failure failure = romaji ? RomajiToCp932(text, cp932) : Utf8ToCp932(text, cp932))
        return romaji ? failure : NotASound(failure.detail);
    if (cp932.empty())
        return {Failure::What::Text, 0, "the text is empty"};
    if (cp932.find('\0') != std::string::npos)
        return NotASound("it holds a NUL character");
    return {};
}

Failure NotAKanaText(const std::string& cp932) {
    return NotASound(DecodeFailure(cp932) + " (" + kCannotMakeSound + ")");
}

bool WriteBytes(std::ostream& out, const std::uint8_t* data, std::size_t size) {
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.flush();
    return static_cast<bool>(out);
}

std::string ShowControlCharacters(const std::string& utf8) {
    std::string shown;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        int control = -1;
        if (byte < 0x20 || byte == 0x7F)
            control = byte;
        else if (byte == 0xC2 && i + 1 < utf8.size() &&
                 (static_cast<unsigned char>(utf8[i + 1]) & 0xE0) == 0x80)
            control = static_cast<unsigned char>(utf8[++i]);  // U+0080 to U+009F
        if (control < 0) {
            shown += utf8[i];
            continue;
        }
        char code[8];
        std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(control));
        shown += code;
    }
    return shown;
}

std::string DecodeFailure(const std::string& cp932) {
    // Every character that decodes on its own also decodes in company, so the first one
    // that fails alone is the one the decoder refused.
    KanaDecoder decoder;
    for (std::size_t pos = 0; pos < cp932.size();) {
        auto lead = static_cast<unsigned char>(cp932[pos]);
        bool doubleByte = IsShiftJisLeadByte(lead) && pos + 1 < cp932.size();
        std::string one = cp932.substr(pos, doubleByte ? 2 : 1);
        if (!decoder.Decode(one.c_str())) {
            if (one.size() == 1 && (lead < 0x20 || lead == 0x7F)) {
                char code[32];
                std::snprintf(code, sizeof code, "the control character U+%04X", lead);
                return std::string(code) + " is not a kana Pomuron can sound";
            }
            return "\"" + Cp932ToUtf8Lossy(one) + "\" is not a kana Pomuron can sound";
        }
        pos += one.size();
    }
    return "it is not a kana text";
}

}  // namespace cli
