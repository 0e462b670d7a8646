// Saves that fail for real (a read-only file system, a full one, a read-only file) keep the file
// that was there and leave nothing new behind; the document stays modified under its old path.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

#include "AtomicFile.h"
#include "CPomuronDoc.h"
#include "Commands.h"
#include "DocumentFile.h"
#include "FailingFolder.h"
#include "HostileDocuments.h"
#include "RenderSettings.h"
#include "SoundTestSupport.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Failure = FailingFolder::Failure;

// One way the program writes a file: true when it says it wrote, with the reason otherwise.
struct Writer {
    const char* name;
    const char* extension;
    std::function<bool(const std::string& path, std::string& reason)> write;
};

class DocumentUnderTest : public CPomuronDoc {
public:
    DocumentUnderTest() { SetText("\x82\xdb\x82\xf1"); }  // ぽん, so the document is modified
};

bool ToolWrites(const std::vector<std::string>& args, std::string& reason) {
    std::ostringstream out, err;
    int code = RunCli(args, out, err);
    reason = err.str();
    return code == 0;
}

// Half a second at 11025 Hz, 8-bit: small enough for the 16 KiB file system once it has room.
const WaveBuffer& Sound() {
    static WaveBuffer wave;
    if (!wave.Image()) {
        SynthSettings s = hostile::BaseDocument();
        s.bitsIndex = 0;
        s.rateIndex = 0;
        RenderSound(MakeRenderParams(s, 1), wave);
    }
    return wave;
}

std::vector<Writer> Writers() {
    return {
        {"DocumentSave", "pmr",
         [](const std::string& path, std::string& reason) {
             DocumentUnderTest doc;
             doc.SetPathName("/elsewhere/previous.pmr");
             bool ok = doc.OnSaveDocument(path, reason);
             // Nothing the user made is lost: still modified, still under its own name.
             EXPECT_TRUE(ok || doc.IsModified());
             EXPECT_TRUE(ok || doc.GetPathName() == "/elsewhere/previous.pmr");
             return ok;
         }},
        {"WaveExport", "wav",
         [](const std::string& path, std::string& reason) {
             return WriteFileBytes(path, Sound().Image(), static_cast<std::size_t>(Sound().ImageSize()),
                                   &reason);
         }},
        {"ToolDoc", "pmr",
         [](const std::string& path, std::string& reason) {
             return ToolWrites({"doc", "ぽん", "-o", path}, reason);
         }},
        {"ToolRender", "wav",
         [](const std::string& path, std::string& reason) {
             return ToolWrites(
                 {"render", "ぽん", "--bits", "8", "--rate", "11025", "--seed", "1", "-o", path}, reason);
         }},
    };
}

struct Case {
    Failure failure;
    Writer writer;
};

std::string CaseName(const Case& c) {
    return std::string(c.failure == Failure::ReadOnly ? "ReadOnlyFolder" : "FullDisk") + c.writer.name;
}
std::string ParamName(const ::testing::TestParamInfo<Case>& info) {
    return CaseName(info.param);
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << CaseName(c);
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (Failure f : {Failure::ReadOnly, Failure::Full})
        for (const Writer& w : Writers())
            cases.push_back({f, w});
    return cases;
}

class SaveFailure : public ::testing::TestWithParam<Case> {};

TEST_P(SaveFailure, KeepsTheOldFileAndLeavesNothingNew) {
    FailingFolder folder(GetParam().failure);
    if (!folder.Unavailable().empty())
        GTEST_SKIP() << folder.Unavailable();
    const Writer& writer = GetParam().writer;
    const std::string old = folder.File(std::string("old.") + writer.extension);
    const std::string fresh = folder.File(std::string("new.") + writer.extension);
    const Bytes oldBytes(30, 'o');
    soundtest::WriteAll(old, oldBytes);
    std::printf("[ failing  ] %s\n", folder.How().c_str());

    folder.Arm();
    std::string replaceReason, freshReason;
    bool replaced = writer.write(old, replaceReason);
    bool created = writer.write(fresh, freshReason);
    folder.Lift();

    const std::string expected = std::strerror(folder.ExpectedError());
    EXPECT_FALSE(replaced);
    EXPECT_NE(replaceReason.find(expected), std::string::npos) << replaceReason;
    EXPECT_FALSE(created);
    EXPECT_NE(freshReason.find(expected), std::string::npos) << freshReason;
    EXPECT_EQ(soundtest::ReadAll(old), oldBytes);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"old." + std::string(writer.extension)});

    // Once the folder takes writes again, the same writer succeeds: the failure was the folder's.
    std::string reason;
    EXPECT_TRUE(writer.write(old, reason)) << reason;
    EXPECT_NE(soundtest::ReadAll(old), oldBytes);
}

INSTANTIATE_TEST_SUITE_P(Writers, SaveFailure, ::testing::ValuesIn(Cases()), ParamName);

// A file that its owner made read-only is not replaced, although its folder would let a rename
// do it. Root may write any file, so as root the writes are made as an ordinary user.
TEST(SaveFailure, AReadOnlyFileIsNotReplaced) {
    soundtest::TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    const std::string doc = dir.File("kept.pmr");
    const std::string wav = dir.File("kept.wav");
    const Bytes oldBytes(30, 'o');
    for (const std::string& path : {doc, wav}) {
        soundtest::WriteAll(path, oldBytes);
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    }

    const bool root = ::geteuid() == 0;
    if (root && ::seteuid(65534) != 0)
        GTEST_SKIP() << "cannot act as an ordinary user: " << std::strerror(errno);
    std::string docReason, wavReason;
    bool docWritten = WriteDocumentFile(doc, hostile::BaseDocument(), docReason);
    bool wavWritten =
        WriteFileBytes(wav, Sound().Image(), static_cast<std::size_t>(Sound().ImageSize()), &wavReason);
    if (root) {
        ASSERT_EQ(::seteuid(0), 0);
    }

    EXPECT_FALSE(docWritten);
    EXPECT_NE(docReason.find(std::strerror(EACCES)), std::string::npos) << docReason;
    EXPECT_FALSE(wavWritten);
    EXPECT_NE(wavReason.find(std::strerror(EACCES)), std::string::npos) << wavReason;
    EXPECT_EQ(soundtest::ReadAll(doc), oldBytes);
    EXPECT_EQ(soundtest::ReadAll(wav), oldBytes);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"kept.pmr", "kept.wav"}));
}

}  // namespace
