// The bash completion and the manual page are files of their own: they must offer and describe
// what the command table holds, option for option.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandTable.h"
#include "support/CliRun.h"

namespace {

using Names = std::set<std::string>;

std::string Source(const std::string& path) {
    std::ifstream in(std::string(POMURON_SOURCE_DIR) + "/" + path);
    EXPECT_TRUE(in) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Submatch -1 makes the iterator walk the pieces between the separators. Empty pieces are dropped,
// so leading or doubled separators do no harm: "  a b" split at " +" gives a and b.
std::vector<std::string> Words(const std::string& text, const std::regex& separator) {
    std::vector<std::string> words;
    for (std::sregex_token_iterator it(text.begin(), text.end(), separator, -1), end; it != end; ++it)
        if (it->length() > 0)
            words.push_back(*it);
    return words;
}

std::vector<std::string> Blank(const std::string& text) {
    return Words(text, std::regex(" +"));
}

// The options a command offers for completion: its own and --help, which every command takes.
Names Offered(const cli::Command& command) {
    Names names = {"--help"};
    for (const cli::Option* option : command.Options())
        names.insert(option->name);
    return names;
}

bool IsCommand(const std::string& word) {
    return cli::FindCommand(word) != nullptr;
}

TEST(CommandTable, TheBashCompletionOffersTheTablesCommandsAndOptions) {
    // The script is not run but matched line by line, so its layout counts: a changed indent or a
    // list broken over two lines can make a comparison below fail.
    const std::vector<std::string> lines = Lines(Source("packaging/bash-completion/pomuron-cli"));
    std::smatch m;
    std::vector<std::string> commandWords, topWords;
    std::string sound;
    std::map<std::string, Names> offered;
    std::map<std::string, std::vector<std::string>> valueWords;  // an option's value case: its -W words
    Names valueCases;
    bool inOptionCase = false;
    std::vector<std::string> labels;
    for (const std::string& line : lines) {
        // The case label that joins the commands: it needs at least two, and the line must end at
        // the parenthesis. A label render | doc) gives render and doc.
        if (std::regex_match(line, m, std::regex(R"(\s+((?:[a-z]+ \| )+[a-z]+)\))")))
            commandWords = Words(m[1], std::regex(" \\| "));
        if (std::regex_search(line, m, std::regex(R"re(-W "(decode [^"]*)")re")))
            topWords = Blank(m[1]);
        // This line has to come before the options lines matched below, since $sound is replaced
        // there by what has been read so far.
        if (std::regex_search(line, m, std::regex(R"re(local sound="([^"]*)")re")))
            sound = m[1];
        if (std::regex_match(line, m, std::regex(R"re(\s+([a-z]+)\) options="([^"]*)" ;;)re"))) {
            std::string words = std::regex_replace(std::string(m[2]), std::regex("\\$sound"), sound);
            for (const std::string& word : Blank(words))
                offered[m[1]].insert(word);
        }
        if (line == "    case $option in")
            inOptionCase = true;
        // Only lines between the case on $option and its esac, both at an indent of four, may add
        // value cases; a nested esac, indented deeper, does not end the block.
        if (!inOptionCase)
            continue;
        if (line == "    esac")
            inOptionCase = false;
        if (std::regex_match(line, m, std::regex(R"(\s+(-[^)]*)\))"))) {
            labels = Words(m[1], std::regex(" \\| "));
            valueCases.insert(labels.begin(), labels.end());
        }
        // The labels of the last label line are still in force, so each of them gets this word
        // list; a later -W under the same labels would replace it.
        if (std::regex_search(line, m, std::regex(R"re(-W "([^"]*)")re")))
            for (const std::string& label : labels)
                valueWords[label] = Blank(m[1]);
    }

    std::vector<std::string> names;
    for (const cli::Command& command : cli::Commands())
        names.push_back(command.name);
    // Compared as vectors: the script must list the commands in the order of the table, not just
    // the same ones.
    EXPECT_EQ(commandWords, names);
    names.insert(names.end(), {"--help", "--version"});
    EXPECT_EQ(topWords, names);

    Names valueOptions;
    for (const cli::Command& command : cli::Commands()) {
        EXPECT_EQ(offered[command.name], Offered(command)) << command.name;
        for (const cli::Option* row : command.Options()) {
            const cli::Option& option = *row;
            if (!option.value)
                continue;
            valueOptions.insert(option.name);
            // Completing the value never offers the options; a choice of words offers those.
            EXPECT_TRUE(valueCases.count(option.name)) << command.name << " " << option.name;
            const std::string value = option.value;
            if (value.find('|') != std::string::npos) {
                EXPECT_EQ(valueWords[option.name], Words(value, std::regex("\\|"))) << option.name;
            }
        }
    }
    // Equality also catches a value case for an option that takes no value in any command.
    EXPECT_EQ(valueCases, valueOptions);
}

// Roff without its hyphen escapes and font changes.
std::string Plain(std::string line) {
    // The tag \fB\-\-rate\fR first becomes \fB--rate\fR and then --rate.
    line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
    return std::regex_replace(line, std::regex(R"(\\f[BIPR])"), "");
}

// The option names in a line of text: -o, --out-dir.
Names OptionsNamed(const std::string& text) {
    Names names;
    // A hyphen starts an option only at the beginning of the text or after white space, a quote or
    // an opening parenthesis, so append-only yields nothing; the capture leaves that character
    // out.
    const std::regex option(R"((?:^|[\s"(])(--?[a-z][a-z-]*))");
    for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it)
        names.insert((*it)[1]);
    return names;
}

// The commands a paragraph says an option belongs to: each parenthesis that begins with a
// command, "(render, doc)", or with "also", "(also decode and curves)".
Names CommandsNamed(const std::string& text) {
    Names commands;
    const std::regex group(R"(\(([^()]*)\))");
    for (std::sregex_iterator it(text.begin(), text.end(), group), end; it != end; ++it) {
        // The text (also decode and curves) splits into also, decode, and, curves; the loop below
        // keeps the two commands. A parenthesis that opens with some other word, such as (in
        // pixels), is passed over.
        std::vector<std::string> words = Words((*it)[1], std::regex("[^a-z]+"));
        if (words.empty() || (!IsCommand(words[0]) && words[0] != "also"))
            continue;
        for (const std::string& word : words)
            if (IsCommand(word))
                commands.insert(word);
    }
    return commands;
}

// One entry (.TP) of the manual page: its tag line and the paragraph that follows.
struct Entry {
    std::string tag, text;
    Names sectionCommands;  // those of its subsection's heading
};

// Walks the page once, keeping the current section, the commands named by the last heading and the
// open entry. Text between a heading and its first .TP belongs to no entry and is dropped.
std::map<std::string, std::vector<Entry>> EntriesBySection(const std::vector<std::string>& lines) {
    std::map<std::string, std::vector<Entry>> sections;
    std::string section;
    Names subsection;
    // Points into the vector of the current section. A push_back may move the elements, so the
    // pointer is set anew right after each one and cleared at each heading.
    Entry* entry = nullptr;
    bool tagNext = false;
    for (const std::string& raw : lines) {
        const std::string line = Plain(raw);
        if (line.rfind(".SH ", 0) == 0 || line.rfind(".SS ", 0) == 0) {
            if (line.rfind(".SH ", 0) == 0)
                section = line.substr(4);
            subsection = CommandsNamed(line);
            entry = nullptr;
        } else if (line == ".TP") {
            sections[section].push_back({"", "", subsection});
            entry = &sections[section].back();
            tagNext = true;
        } else if (entry && tagNext) {
            entry->tag = line;
            tagNext = false;
        } else if (entry) {
            // Joined this way, a parenthesis may run over several lines, but a range such as 0 to
            // 100 must stand on one line to be found later.
            entry->text += line + "\n";
        }
    }
    return sections;
}

TEST(CommandTable, TheManualPageDescribesEveryOptionOfEveryCommand) {
    const auto sections = EntriesBySection(Lines(Source("packaging/man/pomuron-cli.1")));
    ASSERT_TRUE(sections.count("COMMANDS") && sections.count("OPTIONS"));

    // What each command's own paragraph names, and for each option, its paragraphs.
    std::map<std::string, Names> namedByCommand;
    for (const Entry& entry : sections.at("COMMANDS")) {
        std::vector<std::string> words = Blank(entry.tag);
        ASSERT_GE(words.size(), 2u) << entry.tag;
        EXPECT_TRUE(IsCommand(words[1])) << entry.tag;
        namedByCommand[words[1]] = OptionsNamed(entry.text);
    }
    std::map<std::string, std::vector<const Entry*>> entriesOf;
    // An entry whose tag holds two names, such as -o, --out-dir, is filed under both; the pointers
    // lead into sections, which outlives this map.
    for (const Entry& entry : sections.at("OPTIONS"))
        for (const std::string& name : OptionsNamed(entry.tag))
            entriesOf[name].push_back(&entry);

    std::map<std::string, Names> documented;  // option: the commands its entries name
    for (const auto& [name, entries] : entriesOf)
        for (const Entry* entry : entries) {
            documented[name].insert(entry->sectionCommands.begin(), entry->sectionCommands.end());
            const Names named = CommandsNamed(entry->text);
            documented[name].insert(named.begin(), named.end());
        }

    for (const cli::Command& command : cli::Commands()) {
        EXPECT_TRUE(namedByCommand.count(command.name)) << "no entry for the command " << command.name;
        const Names offered = Offered(command);
        for (const cli::Option* row : command.Options()) {
            const cli::Option& option = *row;
            const std::string name = option.name;
            ASSERT_TRUE(entriesOf.count(name)) << "no entry for " << name;
            if (name == "--help")
                continue;
            // Either the option's entry names the command, in its text or through its subsection
            // heading, or the command's entry names the option.
            EXPECT_TRUE(documented[name].count(command.name) || namedByCommand[command.name].count(name))
                << "the entry of " << name << " does not name " << command.name;
            if (!option.number || option.number->low == INT_MIN)
                continue;
            // With 0 and 100 the page must say 0 to 100; the word boundaries keep 10 to 100 and 0
            // to 1000 from matching.
            const std::regex range("\\b" + std::to_string(option.number->low) + " to " +
                                   std::to_string(option.number->high) + "\\b");
            bool said = false;
            for (const Entry* entry : entriesOf[name])
                said = said || std::regex_search(entry->text, range);
            EXPECT_TRUE(said) << name << " of " << command.name << " takes " << option.number->low << " to "
                              << option.number->high;
        }
        // And the page names no option for a command that does not take it.
        for (const std::string& name : namedByCommand[command.name])
            EXPECT_TRUE(offered.count(name)) << command.name << " has no " << name;
    }
    // FindCommand cannot return null here, because CommandsNamed keeps only words that it finds.
    for (const auto& [name, commands] : documented)
        for (const std::string& command : commands)
            EXPECT_TRUE(Offered(*cli::FindCommand(command)).count(name)) << command << " has no " << name;
    for (const auto& [name, entries] : entriesOf) {
        // These two are accepted without asking the table; any other name must be offered by at
        // least one command.
        bool known = name == "-h" || name == "--version";
        for (const cli::Command& command : cli::Commands())
            known = known || Offered(command).count(name);
        EXPECT_TRUE(known) << "the page describes " << name << ", which no command takes";
    }
}

}  // namespace
