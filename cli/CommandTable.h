#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Failure.h"

// The commands of pomuron-cli and their options, in one table: the tool's usage, each command's
// --help, the reading of its arguments and the dispatch all come from it. The bash completion
// and the manual page are files of their own, which a test compares with it.
namespace cli {

class Given;
struct Argument;
struct Command;

// The whole numbers an option's value may be.
struct Range {
    int low;
    int high;
};

// Any whole number: for the sound options, whose ranges SoundOptions checks with the sound's other
// values once every argument is read, after the command's own checks (-o or --out-dir first).
inline constexpr Range kAnyNumber{INT_MIN, INT_MAX};

// One option of a command, as its --help shows it.
struct Option {
    const char* name;  // "--pitch", "-o"
    // What it takes, as the help names it ("N", "FILE.pmr", "8|16": the words it takes); nullptr
    // for a flag, which refuses a value.
    const char* value;
    // A value that must be a whole number in this range, checked as it is read; nothing for any
    // text.
    std::optional<Range> number;
    // The help text after the option; a '\n' goes on in the help's column.
    const char* help;
    // A further check of the value as it is read, given the arguments read before it.
    Failure (*check)(const Argument& argument, const Given& before) = nullptr;
};

// One argument as given: an operand (option nullptr) or an option with its value ("" for a flag).
struct Argument {
    const Option* option;
    std::string value;
};

// A command's arguments once read, in the order given. Asking for an option the command does not
// have is a fault in the program, and ends it.
class Given {
public:
    explicit Given(const Command& reader) : command(reader) {}

    const std::vector<Argument>& Arguments() const { return arguments; }
    void Add(Argument argument) { arguments.push_back(std::move(argument)); }

    std::vector<std::string> Operands() const;
    // Whether the option was given, and the value it was given last.
    bool Has(std::string_view name) const;
    std::optional<std::string> Text(std::string_view name) const;
    // The last value of a whole-number option, which has been checked as it was read.
    std::optional<int> Number(std::string_view name) const;
    // The last value of --seed (checked by CheckSeed).
    std::optional<std::uint32_t> Seed() const;

private:
    const Option& Known(std::string_view name) const;

    const Command& command;
    std::vector<Argument> arguments;
};

// Runs a command on its arguments once read; returns the exit code (0 success, 1 failure with a
// one-line message on err, 2 a usage error).
using RunCommand = int (*)(const Given& given, std::ostream& out, std::ostream& err);

// A row of the table. It holds only constants, so that the table costs nothing before it is used.
struct Command {
    const char* name;      // "render"
    const char* synopsis;  // after the name in the tool's usage: "TEXT -o F"
    const char* summary;   // the rest of its line there
    // Its --help before the option lines, in pieces: the commands that make a sound share the one
    // that describes TEXT.
    std::span<const char* const> usage;
    int column;  // where the help texts of its options begin
    // Its options in the order --help lists them, in groups: those that make a sound share theirs.
    std::span<const std::span<const Option>> options;
    bool takesOperands;  // an operand (TEXT, FILE) is a usage error when not
    // Whether the message for an unknown option ends in " (see --help)"; decode and curves have
    // always left it out, and scripts may look for the messages as they are.
    bool unknownSeesHelp;
    RunCommand run;

    const Option* Find(std::string_view option) const;
    std::vector<const Option*> Options() const;
};

// The commands, in the order the tool's usage lists them.
std::span<const Command> Commands();
const Command* FindCommand(std::string_view name);

// The tool's usage text, and a command's --help.
std::string ToolUsage();
std::string CommandHelp(const Command& command);

// Reads args as command takes them into given: "--name value" and "--name=value", "--" ending the
// options (see ArgList). help: --help or -h was given, and the rest was not read. A usage failure
// for an unknown option, a missing or refused value, or a value an option does not take.
Failure ReadArguments(const Command& command, const std::vector<std::string>& args, Given& given, bool& help);

// The value checks of the table, for the commands that share them.
Failure CheckSeed(const Argument& argument, const Given& before);

}  // namespace cli
