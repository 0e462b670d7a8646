#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A set of sounds for one game: a UTF-8 text file (.pmrset), one sound a line as its name, a tab
// and its link (SoundLink.h); a line beginning with '#' is a comment, and blank lines are kept.
// docs/file-format.md has the format. Every line is kept as it stood, so that a set that is read
// and written again without a change comes back byte for byte, a line that cannot be read among
// them.

// One line of a set, without its line break.
struct SoundSetLine {
    enum class Kind {
        Sound,      // name and link; text is name, a tab, link
        Comment,    // begins with '#'
        Blank,      // nothing but spaces and tabs
        Malformed,  // anything else: kept as it stood, with problem saying why
    };
    Kind kind = Kind::Blank;
    std::string text;           // the line as it stands in the file
    std::string name;           // Sound only
    std::string link;           // Sound only
    std::string problem;        // Malformed only: one line in English
    std::string ending = "\n";  // "\n", "\r\n", or "" for a last line without a line break
};

struct SoundSet {
    bool byteOrderMark = false;  // the file began with EF BB BF
    std::vector<SoundSetLine> lines;
};

// A malformed line, by its number from 1.
struct SoundSetProblem {
    std::size_t lineNumber = 0;
    std::string message;
};

// Reads a whole file's bytes into set (replacing what it held). Every line becomes one of set's
// lines, so nothing is lost; the malformed ones come back in order, with their numbers.
std::vector<SoundSetProblem> ReadSoundSet(std::string_view bytes, SoundSet& set);

// The file's bytes: every line as it stands with its line break, a Sound line as its name, a tab
// and its link.
std::string WriteSoundSet(const SoundSet& set);

// Why name cannot name a sound of a set (empty when it can): it is empty, or holds a tab or a line
// break, or begins with '#', or is not UTF-8.
std::string SoundNameProblem(std::string_view name);

// A Sound line for name and link, ended by "\n"; name must pass SoundNameProblem.
SoundSetLine MakeSoundLine(const std::string& name, const std::string& link);

// The indexes in set.lines of its sounds, in order.
std::vector<std::size_t> SoundLines(const SoundSet& set);
