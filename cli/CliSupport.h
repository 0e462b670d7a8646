#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/Failure.h"
#include "base/WindowMessages.h"

// Small helpers shared by the commands.
namespace cli {

// A usage error (exit 2) that message explains.
inline Failure Usage(std::string message) {
    return {Failure::What::Usage, 0, std::move(message)};
}
// A file's failure as the tool reports it where the window has a message of its own for it: the
// English line, then the window's text in parentheses (its %1 the file's name, as given). When
// reading, only a file that cannot be opened or read gets kCannotOpenFile (a foreign file has its
// own message); when writing, every failure gets the text given.
Failure WhenOpening(const Failure& failure);
Failure WhenSaving(const Failure& failure, const char* windowText);

// Writes prefix and the failure's one line to err (nothing for none), its control characters shown
// as codes (ShowControlCharacters); returns the exit code: 0 for none, 2 for a usage error, 1 for
// any other.
int Report(std::ostream& err, const char* prefix, const Failure& failure);

// A whole-string decimal integer, or nothing.
std::optional<int> ParseInt(const std::string& text);
// The value text of a whole-number option into value, or a usage failure that names the option.
Failure ParseIntOption(const std::string& option, const std::string& text, std::optional<int>& value);
// A range check of an option's value (none passes); its usage failure names the option and the
// values it takes.
Failure InRange(const std::optional<int>& value, int low, int high, const std::string& option);
// The value of --seed into seed, or a usage failure that says what --seed takes.
Failure ParseSeedOption(const std::string& value, std::optional<std::uint32_t>& seed);

inline bool IsHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}
inline bool IsOption(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-';
}

// Walks a command's arguments the way command-line tools usually read them: "--name value" and
// "--name=value" alike, "--" ends the options (everything after it is an operand, even "-x"),
// and a lone "-" is an operand (standard input or output).
class ArgList {
public:
    explicit ArgList(const std::vector<std::string>& args) : items(args) { Settle(); }

    bool Done() const { return at >= items.size(); }
    void Next() {
        ++at;
        Settle();
    }

    // The current argument: an option's name ("--pitch", also when written "--pitch=5") or an operand.
    const std::string& Current() const { return current; }
    bool IsOption() const { return option; }
    bool IsHelp() const { return option && cli::IsHelp(current); }

    // The value of the current option: the text after '=' or the next argument, which it moves
    // on to. A usage failure when there is none.
    Failure Value(std::string& value);
    // A flag that takes no value refuses "--flag=value": a usage failure when it was given one.
    Failure RefuseAttachedValue() const;

private:
    void Settle();

    const std::vector<std::string>& items;
    std::size_t at = 0;
    bool optionsEnded = false;
    bool option = false;
    std::string current;
    std::optional<std::string> attached;
};

// Standard input, for TEXT "-" and "--doc -"; tests put a stream of their own in its place.
std::istream& StandardInput();
void SetStandardInput(std::istream* in);  // nullptr: back to std::cin

// TEXT "-": one line of standard input, its newline dropped; on a terminal the first newline ends
// the reading. Read with the errno for an input that cannot be read (a folder, a closed
// descriptor), Text for one that holds more than one line or an overlong one.
Failure ReadTextFromStandardInput(std::string& text);
// "--doc -" and "info -": at most limit bytes of standard input (more means the input is too long);
// Read with the errno for an input that cannot be read.
Failure ReadBytesFromStandardInput(std::size_t limit, std::vector<std::uint8_t>& bytes);

// Romaji to CP932 kana in out; a Text failure, one line naming the character, when it cannot be
// converted.
Failure RomajiToCp932(const std::string& romaji, std::string& out);

// TEXT of a sound into CP932 kana in cp932: romaji made into kana first, UTF-8 converted
// otherwise. A Text failure when it is not UTF-8, cannot be converted, is empty or holds a NUL
// character.
Failure TextToCp932(const std::string& text, bool romaji, std::string& cp932);
// The Text failure for a CP932 text that does not decode into kana: names the refused character,
// then the window's message in parentheses.
Failure NotAKanaText(const std::string& cp932);

// Writes bytes to out (standard output for "-o -") and flushes; false when the stream failed.
bool WriteBytes(std::ostream& out, const std::uint8_t* data, std::size_t size);

// Text for a terminal: control characters (C0, DEL and C1) and bytes that are not UTF-8 as \xNN,
// so that a document's text, a file's name or an argument cannot move the cursor, clear the screen
// or set the window's title. Every message that repeats what the user gave goes through it.
std::string ShowControlCharacters(const std::string& text);

// Why a CP932 text cannot be decoded into kana: names the first refused character.
std::string DecodeFailure(const std::string& cp932);

// The --json forms: a string literal, quotes included, with '"', '\\' and every control character
// (C0, DEL and C1) escaped; bytes that are not well-formed UTF-8 become U+FFFD, so that the document always
// parses.
std::string JsonString(std::string_view utf8);
// A double as a JSON number that reads back to the same value; null for an infinity or NaN,
// which JSON cannot hold.
std::string JsonNumber(double value);

}  // namespace cli
