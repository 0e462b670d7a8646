/*
 * Splits the bytes of a set into lines, sorts each line into a kind, and joins them again.
 * ReadSoundSet cuts off the line break and hands the rest to ReadLine, which checks the name with
 * SoundNameProblem and the link with ParseLink. The text and the ending of each line are stored
 * apart, which lets WriteSoundSet give back even a line that could not be read.
 */
#include "document/SoundSet.h"

#include <cstdint>

#include "document/SoundLink.h"
#include "kana/Utf8.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

SoundSetLine ReadLine(std::string_view text) {
    SoundSetLine line;
    line.text = std::string(text);
    if (text.find_first_not_of(" \t") == std::string_view::npos) {
        line.kind = SoundSetLine::Kind::Blank;
        return line;
    }
    // Set in advance, so that each check that fails below only has to give its reason.
    line.kind = SoundSetLine::Kind::Malformed;
    // Comes before the test for '#', so a comment that is not UTF-8 is malformed too.
    if (!IsUtf8(text)) {
        line.problem = "not UTF-8 text";
        return line;
    }
    if (text[0] == '#') {
        line.kind = SoundSetLine::Kind::Comment;
        return line;
    }
    const std::size_t tab = text.find('\t');
    if (tab == std::string_view::npos) {
        line.problem = "no tab between the name and the link";
        return line;
    }
    const std::string_view name = text.substr(0, tab), link = text.substr(tab + 1);
    if (std::string problem = SoundNameProblem(name); !problem.empty()) {
        line.problem = problem;
        return line;
    }
    if (link.find('\t') != std::string_view::npos) {
        line.problem = "a second tab after the link";
        return line;
    }
    LinkError error;
    // Parsed only as a check: the line keeps the link as text, so one written in an unusual but
    // valid way is not rewritten.
    if (!ParseLink(link, error)) {
        line.problem = error.message;
        return line;
    }
    line.kind = SoundSetLine::Kind::Sound;
    line.name = std::string(name);
    line.link = std::string(link);
    return line;
}

}  // namespace

std::vector<SoundSetProblem> ReadSoundSet(std::string_view bytes, SoundSet& set) {
    set = SoundSet{};
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        set.byteOrderMark = true;
        bytes.remove_prefix(kByteOrderMark.size());
    }
    std::vector<SoundSetProblem> problems;
    while (!bytes.empty()) {
        // Without a '\n', end is npos and the line is all that remains. A '\n' at the very end
        // leaves bytes empty, so no blank line is added after it.
        const std::size_t end = bytes.find('\n');
        std::string_view text = bytes.substr(0, end);
        std::string ending = end == std::string_view::npos ? "" : "\n";
        if (!ending.empty() && !text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
            ending = "\r\n";
        }
        SoundSetLine line = ReadLine(text);
        line.ending = ending;
        // A carriage return of its own inside a line breaks no line here, but would in an editor.
        if (line.kind == SoundSetLine::Kind::Sound && line.text.find('\r') != std::string::npos) {
            line.kind = SoundSetLine::Kind::Malformed;
            line.problem = "a carriage return inside the line";
        }
        // Done before the line is added, so size() + 1 is its number counted from 1.
        if (line.kind == SoundSetLine::Kind::Malformed)
            problems.push_back({set.lines.size() + 1, line.problem});
        set.lines.push_back(std::move(line));
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
    return problems;
}

std::string WriteSoundSet(const SoundSet& set) {
    std::string bytes = set.byteOrderMark ? std::string(kByteOrderMark) : std::string();
    // line must stay a reference: the last line is told from the others by its address.
    for (const SoundSetLine& line : set.lines) {
        // A sound is built from name and link, so a change to either is written without updating
        // text.
        bytes += line.kind == SoundSetLine::Kind::Sound ? line.name + "\t" + line.link : line.text;
        // Only the last line may end without a break: lines added after it begin a line of their own.
        bytes += line.ending.empty() && &line != &set.lines.back() ? "\n" : line.ending;
    }
    return bytes;
}

std::string SoundNameProblem(std::string_view name) {
    // Must come first, since the test for '#' reads name[0].
    if (name.empty())
        return "an empty name";
    if (name.find_first_of("\t\r\n") != std::string_view::npos)
        return "a name may not hold a tab or a line break";
    if (name[0] == '#')
        return "a name may not begin with '#', which begins a comment";
    if (!IsUtf8(name))
        return "a name must be UTF-8 text";
    return {};
}

// The link is not checked here; one that ParseLink refuses would read back as a malformed line.
SoundSetLine MakeSoundLine(const std::string& name, const std::string& link) {
    SoundSetLine line;
    line.kind = SoundSetLine::Kind::Sound;
    line.name = name;
    line.link = link;
    line.text = name + "\t" + link;
    return line;
}

// The indexes go stale once lines are added or removed before them.
std::vector<std::size_t> SoundLines(const SoundSet& set) {
    std::vector<std::size_t> found;
    for (std::size_t k = 0; k < set.lines.size(); ++k)
        if (set.lines[k].kind == SoundSetLine::Kind::Sound)
            found.push_back(k);
    return found;
}
