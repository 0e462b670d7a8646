/*
 * Holds what the commands share: wording failures, parsing numbers, splitting arguments, reading
 * standard input, converting text to CP932 and escaping output. Standard input goes through one
 * file-wide pointer that SetStandardInput can aim at another stream; while it is null, the
 * process's own descriptor is read. A user's text passes through TextToCp932, and for a result the
 * decoder refuses, NotAKanaText finds the character to blame. Problems travel as Failure values,
 * which Report turns into a printed line and an exit code.
 */
#include "cli/CliSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <iterator>

#include "base/WindowMessages.h"
#include "kana/KanaDecoder.h"
#include "kana/RomajiConverter.h"
#include "kana/ShiftJis.h"
#include "kana/Utf8.h"
#include "platform/Cp932.h"

namespace cli {

namespace {

// Puts the failure's detail in place of the first "%1" and appends the window's text in
// parentheses. The result is of kind Text, already fully worded, so passing it through WhenSaving
// again would append a second text.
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
    // Parsing into an unsigned type refuses a minus sign, and 4294967296 is reported as out of
    // range. ptr stops at the first character that is no digit, so "12x" fails the test against
    // end.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

}  // namespace

Failure WhenOpening(const Failure& failure) {
    using What = Failure::What;
    // Other kinds pass through unchanged; a usage failure thus keeps its kind and its exit code 2.
    if (failure.what != What::Open && failure.what != What::Read && failure.what != What::NotAFile)
        return failure;
    return WithWindowText(failure, kCannotOpenFile);
}

Failure WhenSaving(const Failure& failure, const char* windowText) {
    return failure ? WithWindowText(failure, windowText) : failure;
}

int Report(std::ostream& err, const char* prefix, const Failure& failure) {
    // Without a failure nothing is printed and the result is 0, so a caller can return this value
    // directly.
    if (failure)
        err << prefix << ShowControlCharacters(Describe(failure)) << "\n";
    return ExitCode(failure);
}

std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // Accepts a minus sign but no plus sign, leading space or fraction: "-5" parses, while "+5", "
    // 5" and "5.0" do not. A number too large for int is refused, not clipped.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

Failure ParseIntOption(const std::string& option, const std::string& text, std::optional<int>& value) {
    std::optional<int> parsed = ParseInt(text);
    // On failure value keeps what it held before.
    if (!parsed)
        return Usage(option + " needs a whole number, not '" + text + "'");
    value = parsed;
    return {};
}

Failure InRange(const std::optional<int>& value, int low, int high, const std::string& option) {
    // An option that was not given passes; both bounds are allowed values.
    if (!value || (*value >= low && *value <= high))
        return {};
    return Usage(option + " must be between " + std::to_string(low) + " and " + std::to_string(high) +
                 ", not " + std::to_string(*value));
}

Failure ParseSeedOption(const std::string& value, std::optional<std::uint32_t>& seed) {
    // The assignment happens either way, so a refused text leaves seed empty, unlike
    // ParseIntOption.
    if (!(seed = ParseSeed(value)))
        return Usage("--seed needs a whole number from 0 to 4294967295, not '" + value + "'");
    return {};
}

// Works out current, option and attached for the item at position at, so it has to run again
// whenever at has moved on to a new argument.
void ArgList::Settle() {
    attached.reset();
    option = false;
    // Only the first "--" is skipped. After it optionsEnded is set, so a second "--" and anything
    // starting with a dash are plain arguments.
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
    // Splits at the first equals sign: "--set=a=b" gives "--set" and "a=b". "--set=" attaches an
    // empty value, which still counts as given, and a short option such as "-o=x" is not split.
    if (option && arg.rfind("--", 0) == 0 && equals != std::string::npos) {
        current = arg.substr(0, equals);
        attached = arg.substr(equals + 1);
    } else {
        current = arg;
    }
}

Failure ArgList::Value(std::string& value) {
    if (attached) {
        // The attached value is used up here, so it cannot be taken twice.
        value = std::move(*attached);
        attached.reset();
        return {};
    }
    if (at + 1 >= items.size())
        return Usage(current + " needs a value");
    // Takes the next item whatever it looks like, even one that starts with a dash, and leaves at
    // on the value itself.
    value = items[++at];
    return {};
}

Failure ArgList::RefuseAttachedValue() const {
    // For options without a value; it keeps something like "--help=yes" from being silently
    // accepted.
    if (!attached)
        return {};
    return Usage(current + " takes no value");
}

namespace {

// Borrowed, not owned: the stream must outlive its use here, and setting null goes back to the
// process's own input.
std::istream* standardInput = nullptr;

// Up to size bytes of standard input: the count, 0 at its end, or -1 with errno (EISDIR for a
// folder, EBADF for none at all), which the process's own descriptor tells and std::cin hides.
ssize_t ReadInput(char* buffer, std::size_t size) {
    if (standardInput) {
        standardInput->read(buffer, static_cast<std::streamsize>(size));
        // A read that meets the end sets the fail and end bits too, so only bad() means an error.
        // gcount still gives the last partial piece, and the call after that returns 0.
        if (standardInput->bad()) {
            errno = EIO;
            return -1;
        }
        return standardInput->gcount();
    }
    for (;;) {
        // Reads past std::cin, so input that std::cin has already buffered is not seen here. A
        // read interrupted by a signal is tried again.
        ssize_t n = ::read(STDIN_FILENO, buffer, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Has to be called right after the failed ReadInput, before another call can change errno.
Failure CannotReadInput() {
    return {Failure::What::Read, errno, "standard input"};
}

}  // namespace

std::istream& StandardInput() {
    return standardInput ? *standardInput : std::cin;
}

void SetStandardInput(std::istream* in) {
    standardInput = in;
}

Failure ReadTextFromStandardInput(std::string& text) {
    // Far more than any sound word, and a bound for an endless input.
    constexpr std::size_t kLongestLine = 65536;
    // A terminal hands over one line per read, and a look past it would wait for the user's next
    // line: there the first newline ends the reading.
    const bool terminal = !standardInput && ::isatty(STDIN_FILENO) == 1;
    text.clear();
    char buffer[4096];
    bool newline = false;
    bool more = false;
    while (!newline) {
        ssize_t n = ReadInput(buffer, sizeof buffer);
        if (n < 0)
            return CannotReadInput();
        if (n == 0)
            break;
        const char* end = buffer + n;
        const char* lineEnd = std::find(static_cast<const char*>(buffer), end, '\n');
        // Tested before appending, so text never grows beyond the bound, even when no newline ever
        // comes.
        if (text.size() + static_cast<std::size_t>(lineEnd - buffer) > kLongestLine)
            return {Failure::What::Text, 0, "the text on standard input is too long"};
        text.append(static_cast<const char*>(buffer), lineEnd);
        newline = lineEnd != end;
        // For "a\nb" in one piece, the newline is at 1 and the end at 3, so something follows it
        // and the input is refused below.
        more = newline && lineEnd + 1 != end;
    }
    // The newline was the last byte of its piece, so one more byte has to be read to tell the end
    // of the input from a second line.
    if (newline && !more && !terminal) {
        char next = 0;
        ssize_t n = ReadInput(&next, 1);
        if (n < 0)
            return CannotReadInput();
        more = n > 0;
    }
    if (more)
        return {Failure::What::Text, 0, "expected one line of text on standard input, got more"};
    // Drops the carriage return of a CRLF line end. Empty input arrives here as an empty text and
    // is no failure at this level.
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return {};
}

Failure ReadBytesFromStandardInput(std::size_t limit, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    char buffer[4096];
    while (bytes.size() <= limit) {
        ssize_t n = ReadInput(buffer, sizeof buffer);
        if (n < 0)
            return CannotReadInput();
        if (n == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    // One byte over the limit tells the caller that the input was too long. With a limit of 5000,
    // longer input may have grown to 8192 bytes and is cut to 5001, while exactly 5000 bytes stay
    // as they are.
    if (bytes.size() > limit)
        bytes.resize(limit + 1);
    return {};
}

Failure RomajiToCp932(const std::string& romaji, std::string& out) {
    RomajiResult r = ConvertRomaji(romaji);
    // On failure out is emptied, so no partly converted text is left in it.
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
    // Also before the romaji converter, which would pass over the bytes it does not know.
    if (Failure failure = CheckUtf8(text))
        return NotASound(failure.detail);
    // The romaji failure is already a whole message, while the other gives only a reason that
    // needs the opening words of NotASound.
    if (Failure failure = romaji ? RomajiToCp932(text, cp932) : Utf8ToCp932(text, cp932))
        return romaji ? failure : NotASound(failure.detail);
    if (cp932.empty())
        return {Failure::What::Text, 0, "the text is empty"};
    // The decoder takes C strings, for which a NUL would end the text early and hide what follows.
    if (cp932.find('\0') != std::string::npos)
        return NotASound("it holds a NUL character");
    return {};
}

Failure NotAKanaText(const std::string& cp932) {
    return NotASound(DecodeFailure(cp932) + " (" + kCannotMakeSound + ")");
}

bool WriteBytes(std::ostream& out, const std::uint8_t* data, std::size_t size) {
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Without the flush a failed write could go unnoticed, the bytes still waiting in the buffer.
    out.flush();
    return static_cast<bool>(out);
}

// ESC (0x1B) comes out as the four characters \x1B, and the pair C2 9B as \x9B. Backslashes in the
// text stay as they are, so the result is for reading and cannot be turned back.
std::string ShowControlCharacters(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = Utf8SequenceLength(text, i);
        int control = -1;
        if (length == 0) {
            control = byte;  // not UTF-8: the byte itself, which a terminal may take for a C1 control
            // A length of 0 would keep the loop on the same byte forever.
            length = 1;
        } else if (length == 1 && (byte < 0x20 || byte == 0x7F)) {
            control = byte;
        } else if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            control = static_cast<unsigned char>(text[i + 1]);  // U+0080 to U+009F
        }
        if (control < 0) {
            shown.append(text, i, length);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(control));
            shown += code;
        }
        i += length;
    }
    return shown;
}

std::string DecodeFailure(const std::string& cp932) {
    // Every character that decodes on its own also decodes in company, so the first one
    // that fails alone is the one the decoder refused.
    KanaDecoder decoder;
    for (std::size_t pos = 0; pos < cp932.size();) {
        auto lead = static_cast<unsigned char>(cp932[pos]);
        std::string one = cp932.substr(pos, ShiftJisCharBytes(cp932, pos));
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
    // Reached when each character decodes by itself, and for an empty text.
    return "it is not a kana text";
}

std::string JsonString(std::string_view utf8) {
    std::string json = "\"";
    while (!utf8.empty()) {
        const auto byte = static_cast<unsigned char>(utf8[0]);
        const std::size_t length = Utf8SequenceLength(utf8);
        // Each byte that is not UTF-8 becomes one replacement character, which keeps the output
        // valid JSON.
        if (length == 0) {
            json += "\\ufffd";
            utf8.remove_prefix(1);
            continue;
        }
        if (byte == '"' || byte == '\\') {
            json += '\\';
            json += static_cast<char>(byte);
        } else if (byte < 0x20 || byte == 0x7F ||
                   (length == 2 && byte == 0xC2 && static_cast<unsigned char>(utf8[1]) < 0xA0)) {
            // C1 controls too: the document may well be shown on a terminal.
            const unsigned code = length == 1 ? byte : static_cast<unsigned char>(utf8[1]);
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
            json += escaped;
        } else {
            json.append(utf8.substr(0, length));
        }
        utf8.remove_prefix(length);
    }
    return json + "\"";
}

std::string JsonNumber(double value) {
    if (!std::isfinite(value))
        return "null";  // JSON has no infinities
    char text[32];
    // 17 significant digits are enough to read back the same double, at the price of 0.1 showing
    // as 0.10000000000000001. The longest result has 24 characters and fits.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace cli
