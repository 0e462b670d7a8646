/*
 * Fixes the document format byte by byte and the way such files are read and replaced on disk.
 * StoreDocument turns a settings record into bytes, and LoadDocument takes them back or refuses
 * them without touching the record. WriteDocumentFile and ReadDocumentFile carry the same bytes to
 * and from a path and answer with a Failure that names the step, the system's error code and the
 * file. Many tests fill a record with one known byte beforehand, so that any stray write shows.
 */
#include "document/DocumentFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "base/WindowMessages.h"
#include "support/KanaText.h"
#include "support/TempFolder.h"

using Bytes = std::vector<std::uint8_t>;

namespace {

// Lowest byte first, built by shifts and so the same on any machine: 100 gives 64 00 00 00 in hex.
// Going through unsigned makes -1 four bytes of FF.
Bytes Le(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
            static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Copies the NUL along with the text, which has to fit the field; the bytes behind it stay those
// of a new document.
SynthSettings WithText(const std::string& cp932) {
    SynthSettings s = NewDocumentSettings();
    std::memcpy(s.text, cp932.c_str(), cp932.size() + 1);
    return s;
}

// A record whose every field differs from every other, so that any two swapped fields show.
SynthSettings Distinct() {
    SynthSettings s = WithText(Sjis("かか"));
    // The values rise in the order in which the integers stand in the file, so the layout test can
    // expect i + 1 at place i.
    s.pitch = 1;
    s.lengthScale = 2;
    s.lengthMs = 3;
    s.volume = 4;
    s.intonation = 5;
    s.lengthManual = 6;
    s.bitsIndex = 7;
    s.rateIndex = 8;
    return s;
}

// memset reaches each byte of the record, so two of them can be compared with memcmp.
SynthSettings Filled(char byte) {
    SynthSettings s;
    std::memset(&s, byte, sizeof s);
    return s;
}

void ExpectSameRecord(const SynthSettings& a, const SynthSettings& b) {
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST(DocumentLayout, ANewDocumentIs39Bytes) {
    Bytes expected =
        Concat({{0x70, 0x6D}, Le(0), {0x00}, Le(50), Le(50), Le(0), Le(100), Le(50), Le(0), Le(1), Le(2)});
    EXPECT_EQ(StoreDocument(NewDocumentSettings()), expected);
}

TEST(DocumentLayout, TextAndIntegersStandAtTheirOffsets) {
    Bytes file = StoreDocument(Distinct());
    // The 39 bytes of an empty document plus four for かか, whose kana take two bytes each, 82 A9.
    ASSERT_EQ(file.size(), 43u);
    // The text begins at 6, after two letters and four bytes of version, and ends with its NUL at
    // 10. The integers follow directly from 11, without padding; the last one fills 39 to 42.
    EXPECT_EQ(Bytes(file.begin() + 6, file.begin() + 11), (Bytes{0x82, 0xA9, 0x82, 0xA9, 0x00}));
    // pitch, lengthScale, lengthMs, volume, intonation, lengthManual, bitsIndex, rateIndex
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Bytes(file.begin() + 11 + 4 * i, file.begin() + 15 + 4 * i), Le(i + 1)) << "integer " << i;
}

TEST(DocumentLayout, AllNineFieldsComeBack) {
    SynthSettings s = Distinct();
    // Values far outside any sensible setting must come back unchanged: loading does not check or
    // clamp the integers.
    s.lengthMs = INT_MIN;
    s.pitch = INT_MAX;
    s.volume = -1;
    std::string longest(kMaxDocumentTextBytes, '\xB1');  // half-width katakana ｱ
    std::memcpy(s.text, longest.c_str(), longest.size() + 1);

    Bytes file = StoreDocument(s);
    // The NUL is already among the 39, so only the text's own bytes are added.
    EXPECT_EQ(file.size(), 39 + longest.size());
    SynthSettings loaded = Filled(0);
    ASSERT_TRUE(LoadDocument(file.data(), file.size(), loaded));
    ExpectSameRecord(loaded, s);
}

TEST(DocumentLayout, LoadingKeepsTheFieldsBytesAfterTheNul) {
    Bytes file = StoreDocument(Distinct());
    SynthSettings s = Filled('Z');
    ASSERT_TRUE(LoadDocument(file.data(), file.size(), s));
    EXPECT_STREQ(s.text, Sjis("かか").c_str());
    // The text takes four bytes and its NUL the fifth, at index 4. From index 5 on the field keeps
    // what it held before, so loading must not clear or overwrite the rest.
    for (int i = 5; i < kTextFieldSize; ++i)
        EXPECT_EQ(s.text[i], 'Z') << i;
    EXPECT_EQ(s.rateIndex, 8);
}

// With no NUL in the whole field, storing has to stop at the longest text allowed and add the NUL
// itself; otherwise its own file would be refused on loading.
TEST(DocumentLayout, ARecordWithoutNulIsStoredLoadably) {
    SynthSettings s = Distinct();
    std::memset(s.text, '\xB1', sizeof s.text);
    Bytes file = StoreDocument(s);
    EXPECT_EQ(file.size(), 39 + kMaxDocumentTextBytes);
    SynthSettings loaded = Filled(0);
    ASSERT_TRUE(LoadDocument(file.data(), file.size(), loaded));
    EXPECT_EQ(std::string(loaded.text), std::string(kMaxDocumentTextBytes, '\xB1'));
}

struct Refusal {
    const char* name;
    Bytes bytes;
};
// GoogleTest prints a failing parameter with this operator, so the case's name appears instead of
// its raw bytes.
std::ostream& operator<<(std::ostream& os, const Refusal& r) {
    return os << r.name;
}

// The integers of a new document, so that a refusal can only come from the part a case changes.
Bytes Ints() {
    return Concat({Le(50), Le(50), Le(0), Le(100), Le(50), Le(0), Le(1), Le(2)});
}

// The version is tested in its lowest and its highest byte, so comparing only part of it would not
// pass. Text84Bytes is one byte over the limit, and the last two cases require that the file end
// right after its eighth integer.
std::vector<Refusal> Refusals() {
    Bytes head = {0x70, 0x6D, 0, 0, 0, 0};
    return {
        {"Empty", {}},
        {"FirstMagicLetter", Concat({{0x71, 0x6D}, Le(0), {0}, Ints()})},
        {"SecondMagicLetter", Concat({{0x70, 0x6E}, Le(0), {0}, Ints()})},
        {"Version1", Concat({{0x70, 0x6D}, Le(1), {0}, Ints()})},
        {"VersionMinus1", Concat({{0x70, 0x6D}, Le(-1), {0}, Ints()})},
        {"VersionHighByte", Concat({{0x70, 0x6D}, Le(0x01000000), {0}, Ints()})},
        {"TextWithoutNul", Concat({head, Bytes(200, 0xB1)})},
        {"Text84Bytes", Concat({head, Bytes(84, 0xB1), {0}, Ints()})},
        {"TrailingByte", Concat({head, {0}, Ints(), {0}})},
        {"AnotherDocumentAfterIt", Concat({head, {0}, Ints(), head, {0}, Ints()})},
    };
}

class DocumentRefusal : public ::testing::TestWithParam<Refusal> {};

// The comparison covers the whole record, so an input refused late, such as one with a trailing
// byte, must not leave fields already loaded.
TEST_P(DocumentRefusal, IsRefusedAndTheRecordStaysAsItWas) {
    const Bytes& bytes = GetParam().bytes;
    SynthSettings s = Filled('Q');
    EXPECT_FALSE(LoadDocument(bytes.data(), bytes.size(), s));
    ExpectSameRecord(s, Filled('Q'));
}

// GoogleTest takes only letters, digits and underscores in these names, which is why the cases are
// called Version1 and not "version 1".
INSTANTIATE_TEST_SUITE_P(Files, DocumentRefusal, ::testing::ValuesIn(Refusals()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(DocumentRefusal, AFileCutShortAnywhereIsRefused) {
    for (const SynthSettings& s : {NewDocumentSettings(), Distinct()}) {
        Bytes file = StoreDocument(s);
        for (std::size_t cut = 0; cut < file.size(); ++cut) {
            SynthSettings loaded = Filled('Q');
            // Only the length is cut; the buffer still holds the whole document. A read past the
            // given length would find good bytes and accept them, and so be noticed.
            EXPECT_FALSE(LoadDocument(file.data(), cut, loaded)) << "cut to " << cut << " bytes";
            ExpectSameRecord(loaded, Filled('Q'));
        }
    }
}

// Together with Text84Bytes this fixes the limit from both sides: 83 bytes load, 84 do not.
TEST(DocumentRefusal, TheLongestTextIsAccepted) {
    Bytes file = Concat({{0x70, 0x6D}, Le(0), Bytes(83, 0xB1), {0}, Ints()});
    SynthSettings s = Filled(0);
    EXPECT_TRUE(LoadDocument(file.data(), file.size(), s));
    EXPECT_EQ(std::strlen(s.text), 83u);
}

class DocumentFileTest : public ::testing::Test {
protected:
    TempFolder dir;
    std::string path = dir.File("sound.pmr");

    std::vector<std::string> Entries() const { return dir.Entries(); }
};

// A failure that names the file and the system's reason.
void ExpectFailure(const Failure& failure, Failure::What what, int code, const std::string& path) {
    EXPECT_EQ(failure.what, what) << Describe(failure);
    EXPECT_EQ(failure.code, code) << Describe(failure);
    EXPECT_EQ(failure.detail, path);
}

TEST_F(DocumentFileTest, WritesTheStoredBytesAndReadsThemBack) {
    Failure failure = WriteDocumentFile(path, Distinct());
    ASSERT_FALSE(failure) << Describe(failure);
    EXPECT_EQ(ReadWholeFile(path), StoreDocument(Distinct()));
    // The document is the only entry, so no temporary file is left beside it.
    EXPECT_EQ(Entries(), std::vector<std::string>{"sound.pmr"});
    SynthSettings s = NewDocumentSettings();
    failure = ReadDocumentFile(path, s);
    ASSERT_FALSE(failure) << Describe(failure);
    EXPECT_TRUE(SameSettings(s, Distinct()));
}

TEST_F(DocumentFileTest, ReplacesAnExistingFileAndKeepsItsPermissions) {
    // Longer than the 39 bytes that replace it, so an old tail left in place would show in the
    // size. The mode 0640 set next differs from the 0644 a new file gets under the usual mask.
    WriteWholeFile(path, Bytes(500, 'x'));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_FALSE(WriteDocumentFile(path, NewDocumentSettings()));
    EXPECT_EQ(ReadWholeFile(path).size(), 39u);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(DocumentFileTest, ANewFileGetsTheUsualPermissions) {
    // Sets a known mask, since the expected mode depends on it: 0666 without 022 is 0644. It is
    // put back before the first check, so a failure cannot leave it changed for other tests.
    mode_t mask = ::umask(022);
    Failure failure = WriteDocumentFile(path, NewDocumentSettings());
    ::umask(mask);
    ASSERT_FALSE(failure) << Describe(failure);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(DocumentFileTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    ASSERT_FALSE(WriteDocumentFile(path, NewDocumentSettings()));
    Bytes before = ReadWholeFile(path);
    // Files may grow to 20 bytes only: the new document does not fit. (Root ignores permission
    // bits, but not this limit.)
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tight = old;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again afterwards.
    tight.rlim_cur = 20;
    // By default this signal ends the process when a write passes the limit; ignored, the write
    // fails with EFBIG instead.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    Failure failure = WriteDocumentFile(path, Distinct());
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    // The failure names the document's path, not that of any temporary file used on the way.
    ExpectFailure(failure, Failure::What::Write, EFBIG, path);
    EXPECT_EQ(Describe(failure), "cannot write " + path + ": " + std::strerror(EFBIG));
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_EQ(Entries(), std::vector<std::string>{"sound.pmr"});
}

// A folder at the path itself fails as Open with EISDIR, a missing parent folder as Create with
// ENOENT. The folder must survive the attempt.
TEST_F(DocumentFileTest, WritingWhereNoFileCanBeFails) {
    std::filesystem::create_directory(path);  // a folder stands at the path
    ExpectFailure(WriteDocumentFile(path, NewDocumentSettings()), Failure::What::Open, EISDIR, path);
    EXPECT_EQ(Entries(), std::vector<std::string>{"sound.pmr"});
    EXPECT_TRUE(std::filesystem::is_directory(path));

    std::string missing = dir.File("no/such/folder.pmr");
    ExpectFailure(WriteDocumentFile(missing, NewDocumentSettings()), Failure::What::Create, ENOENT, missing);
}

TEST_F(DocumentFileTest, ReadingTellsFileErrorsFromForeignFiles) {
    SynthSettings s = Filled('Q');
    ExpectFailure(ReadDocumentFile(dir.File("missing.pmr"), s), Failure::What::Open, ENOENT,
                  dir.File("missing.pmr"));
    // A folder can be opened for reading, and only the read itself fails, hence Read and not Open.
    ExpectFailure(ReadDocumentFile(dir.Path(), s), Failure::What::Read, EISDIR, dir.Path());

    WriteWholeFile(path, {});
    // The code is 0 because the system reported no error; the content is what does not fit.
    ExpectFailure(ReadDocumentFile(path, s), Failure::What::Format, 0, path);
    EXPECT_EQ(Describe(ReadDocumentFile(path, s)),
              path + ": not a Pomuron document (" + kUnexpectedFileFormat + ")");

    // A large file that starts like a document is refused without being read whole.
    Bytes big = StoreDocument(NewDocumentSettings());
    big.resize(1 << 20, 0);
    WriteWholeFile(path, big);
    ExpectFailure(ReadDocumentFile(path, s), Failure::What::Format, 0, path);
    // Holds after all the failed reads above, as they shared this one record.
    ExpectSameRecord(s, Filled('Q'));
}

}  // namespace
