/*
 * Checks that a sound set file survives reading, editing and writing without losing what it does
 * not understand. ReadSoundSet turns bytes into one SoundSetLine per line and returns the problems
 * found; WriteSoundSet turns the lines back into bytes. The last test takes the same path through
 * a file on disk.
 */
#include "document/SoundSet.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "document/SoundSetFile.h"
#include "support/TempFolder.h"

namespace {

using Kind = SoundSetLine::Kind;

// A file's bytes, the kinds its lines read as, and the numbers of the lines reported malformed.
struct SetCase {
    const char* label;
    std::string bytes;
    std::vector<Kind> kinds;
    // Counted from 1, so a line's index in set.lines is one less.
    std::vector<std::size_t> malformed;
};

// A break at the end of the bytes opens no further line. Only a '#' in the first column makes a
// comment, so an indented one is malformed. In "\r\r\n" one carriage return belongs to the break
// and the other spoils the line. The binary case passes its length because a C string would end at
// \x00.
const SetCase kCases[] = {
    {"empty file", "", {}, {}},
    {"sounds, comments and blank lines",
     "# jumps\njump\tぴょん.1P70S1\n\n  \t\ncoin\tちゃりーん.1R22B8S4294967295\n",
     {Kind::Comment, Kind::Sound, Kind::Blank, Kind::Blank, Kind::Sound},
     {}},
    {"no break after the last line", "a\tぽん.1", {Kind::Sound}, {}},
    {"CRLF lines and a byte order mark",
     "\xEF\xBB\xBF# x\r\nhit\tどかっ.1S2\r\n\r\n",
     {Kind::Comment, Kind::Sound, Kind::Blank},
     {}},
    {"names of other scripts and spaces",
     "Menu blip 2\tぴっ.1\n効果音\tぴっ.1\n",
     {Kind::Sound, Kind::Sound},
     {}},
    {"malformed lines keep their place",
     "ok\tぽん.1\nno tab here\n\tぽん.1\nbad\tぽん.9\ntwo\tぽん.1\tx\nlatin1 \xE9\tぽん.1\n  # "
     "indented\nok2\tぽん.1",
     {Kind::Sound, Kind::Malformed, Kind::Malformed, Kind::Malformed, Kind::Malformed, Kind::Malformed,
      Kind::Malformed, Kind::Sound},
     {2, 3, 4, 5, 6, 7}},
    {"a carriage return of its own",
     "a\rb\tぽん.1\nc\tぽん.1\r\r\n",
     {Kind::Malformed, Kind::Malformed},
     {1, 2}},
    {"a link as a browser copies it", "p\t%E3%81%BD%E3%82%93.1\n", {Kind::Sound}, {}},
    {"binary bytes", std::string("\x00\xFF\n\x01", 4), {Kind::Malformed, Kind::Malformed}, {1, 2}},
};

TEST(SoundSet, ReadsEveryLineAndWritesTheFileBackByteForByte) {
    for (const SetCase& c : kCases) {
        SoundSet set;
        std::vector<SoundSetProblem> problems = ReadSoundSet(c.bytes, set);
        std::vector<Kind> kinds;
        for (const SoundSetLine& line : set.lines)
            kinds.push_back(line.kind);
        EXPECT_EQ(kinds, c.kinds) << c.label;
        std::vector<std::size_t> numbers;
        for (const SoundSetProblem& problem : problems) {
            numbers.push_back(problem.lineNumber);
            EXPECT_FALSE(problem.message.empty()) << c.label;
            EXPECT_EQ(problem.message, set.lines[problem.lineNumber - 1].problem) << c.label;
        }
        EXPECT_EQ(numbers, c.malformed) << c.label;
        EXPECT_EQ(WriteSoundSet(set), c.bytes) << c.label;
    }
}

TEST(SoundSet, SoundLinesHoldTheirNameAndLink) {
    SoundSet set;
    ReadSoundSet("# c\nstep-1\tたっ.1L40S7\r\n", set);
    ASSERT_EQ(SoundLines(set), (std::vector<std::size_t>{1}));
    EXPECT_EQ(set.lines[1].name, "step-1");
    EXPECT_EQ(set.lines[1].link, "たっ.1L40S7");
}

TEST(SoundSet, ChangedSetsWriteTheirSoundsAndKeepTheRest) {
    SoundSet set;
    ReadSoundSet("bad line\na\tぽん.1", set);
    set.lines.push_back(MakeSoundLine("b", "ぴっ.1S3"));
    // The new name is set on the line read at index 1, and the swap below then exchanges the lines
    // around it, so "bad line" goes last with the break it was read with.
    set.lines[1].name = "renamed";
    std::swap(set.lines[0], set.lines[2]);
    // The line that ended the file without a break is no longer last: it gets one.
    EXPECT_EQ(WriteSoundSet(set), "b\tぴっ.1S3\nrenamed\tぽん.1\nbad line\n");
}

TEST(SoundSet, NamesThatTheFormatCannotHoldAreRefused) {
    // A tab or line break would split the line, and a leading '#' would turn it into a comment; "
    // #x" is allowed because its '#' is not first.
    for (const char* name : {"", "a\tb", "a\nb", "a\rb", "#a", "\xE9t\xE9"})
        EXPECT_FALSE(SoundNameProblem(name).empty()) << name;
    for (const char* name : {"a", "jump-1", "a#b", " #x", "効果音 1"})
        EXPECT_EQ(SoundNameProblem(name), "") << name;
}

TEST(SoundSetFile, WritesAtomicallyAndReadsBack) {
    TempFolder folder;
    const std::string path = folder.File("game.pmrset");
    const std::string bytes = "# game\njump\tぴょん.1\nnot a sound\n";
    SoundSet set;
    ReadSoundSet(bytes, set);
    ASSERT_FALSE(WriteSoundSetFile(path, set));
    EXPECT_EQ(ReadWholeText(path), bytes);
    // The target is the only entry, so writing leaves no temporary file behind.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"game.pmrset"});

    SoundSet again;
    std::vector<SoundSetProblem> problems;
    ASSERT_FALSE(ReadSoundSetFile(path, again, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].lineNumber, 3u);

    Failure missing = ReadSoundSetFile(folder.File("none.pmrset"), again, problems);
    EXPECT_EQ(missing.what, Failure::What::Open);
    EXPECT_EQ(missing.code, ENOENT);
    // The failed open left the set as the earlier read filled it.
    EXPECT_EQ(WriteSoundSet(again), bytes);
}

}  // namespace
