/*
 * Turns a command's argument strings into a Given by looking each one up in the command's table
 * row, then answers the command's questions from it. ReadArguments refuses a bad value before
 * storing it, so Number and Seed can parse the kept text again without reporting a failure.
 * Questions about an option go through Known first, which ends the program for a name the row
 * lacks.
 */
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "cli/CliSupport.h"
#include "cli/CommandTable.h"

// Reading a command's arguments by its row of the table, and what the command asks of them.
namespace cli {

std::vector<std::string> Given::Operands() const {
    std::vector<std::string> operands;
    for (const Argument& argument : arguments)
        if (!argument.option)
            operands.push_back(argument.value);
    return operands;
}

const Option& Given::Known(std::string_view name) const {
    if (const Option* option = command.Find(name))
        return *option;
    std::cerr << "pomuron-cli " << command.name << ": the command has no option " << name << "\n";
    std::abort();
}

bool Given::Has(std::string_view name) const {
    return Text(name).has_value();
}

std::optional<std::string> Given::Text(std::string_view name) const {
    const Option& option = Known(name);
    std::optional<std::string> value;
    // Runs to the end so that a later value replaces an earlier one: "--pitch 20 --pitch 30" gives
    // 30. A flag yields an empty string rather than nothing, which Has relies on.
    for (const Argument& argument : arguments)
        if (argument.option && std::strcmp(argument.option->name, option.name) == 0)
            value = argument.value;
    return value;
}

std::optional<int> Given::Number(std::string_view name) const {
    std::optional<std::string> text = Text(name);
    return text ? ParseInt(*text) : std::nullopt;
}

std::optional<std::uint32_t> Given::Seed() const {
    std::optional<std::string> text = Text("--seed");
    std::optional<std::uint32_t> seed;
    if (text)
        ParseSeedOption(*text, seed);
    return seed;
}

const Option* Command::Find(std::string_view option) const {
    for (std::span<const Option> group : options)
        for (const Option& known : group)
            if (option == known.name)
                return &known;
    return nullptr;
}

std::vector<const Option*> Command::Options() const {
    std::vector<const Option*> all;
    for (std::span<const Option> group : options)
        for (const Option& option : group)
            all.push_back(&option);
    return all;
}

Failure ReadArguments(const Command& command, const std::vector<std::string>& args, Given& given,
                      bool& help) {
    help = false;
    for (ArgList list(args); !list.Done(); list.Next()) {
        const std::string& arg = list.Current();
        // Must come before the table lookup, since no row is named "-h". A wrong argument ahead of
        // --help is still reported first.
        if (list.IsHelp()) {
            if (Failure failure = list.RefuseAttachedValue())
                return failure;
            help = true;
            return {};
        }
        if (!list.IsOption()) {
            if (!command.takesOperands)
                return Usage("unexpected argument '" + arg + "' (see --help)");
            given.Add({nullptr, arg});
            continue;
        }
        const Option* option = command.Find(arg);
        if (!option)
            return Usage("unknown option '" + arg + "'" + (command.unknownSeesHelp ? " (see --help)" : ""));
        Argument argument{option, {}};
        if (Failure failure = option->value ? list.Value(argument.value) : list.RefuseAttachedValue())
            return failure;
        // "random --count 0" parses as a number, then fails its range of 1 to 1000000. After a
        // parse failure the range check is skipped, so the first message is kept.
        if (option->number) {
            std::optional<int> value;
            Failure failure = ParseIntOption(arg, argument.value, value);
            if (!failure)
                failure = InRange(value, option->number->low, option->number->high, arg);
            if (failure)
                return failure;
        }
        // Runs before Add, so the check sees just the arguments ahead of this one.
        if (option->check)
            if (Failure failure = option->check(argument, given))
                return failure;
        given.Add(std::move(argument));
    }
    return {};
}

Failure CheckSeed(const Argument& argument, const Given&) {
    std::optional<std::uint32_t> seed;
    return ParseSeedOption(argument.value, seed);
}

}  // namespace cli
