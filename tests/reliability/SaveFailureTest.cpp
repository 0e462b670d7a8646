// Saves that fail for real (a read-only file system, a full one, a read-only file) keep the file
// that was there and leave nothing new behind; the document stays modified under its old path.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "document/DocumentFile.h"
#include "reliability/FailingFolder.h"
#include "reliability/HostileDocuments.h"
#include "reliability/SaveWriters.h"
#include "support/CliRun.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = FailingFolder::Kind;

struct Case {
    Kind kind;
    SaveWriter writer;
};

std::string CaseName(const Case& c) {
    return std::string(c.kind == Kind::ReadOnly ? "ReadOnlyFolder" : "FullDisk") + c.writer.name;
}
std::string ParamName(const ::testing::TestParamInfo<Case>& info) {
    return CaseName(info.param);
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << CaseName(c);
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (Kind k : {Kind::ReadOnly, Kind::Full})
        for (const SaveWriter& w : SaveWriters())
            cases.push_back({k, w});
    return cases;
}

class SaveFailure : public ::testing::TestWithParam<Case> {};

TEST_P(SaveFailure, KeepsTheOldFileAndLeavesNothingNew) {
    FailingFolder folder(GetParam().kind);
    if (!folder.Unavailable().empty())
        GTEST_SKIP() << folder.Unavailable();
    const SaveWriter& writer = GetParam().writer;
    const std::string old = folder.File(std::string("old.") + writer.extension);
    const std::string fresh = folder.File(std::string("new.") + writer.extension);
    const Bytes oldBytes(30, 'o');
    WriteWholeFile(old, oldBytes);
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
    EXPECT_EQ(ReadWholeFile(old), oldBytes);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"old." + std::string(writer.extension)});

    // Once the folder takes writes again, the same writer succeeds: the failure was the folder's.
    std::string reason;
    EXPECT_TRUE(writer.write(old, reason)) << reason;
    EXPECT_NE(ReadWholeFile(old), oldBytes);
}

INSTANTIATE_TEST_SUITE_P(Writers, SaveFailure, ::testing::ValuesIn(Cases()), ParamName);

// The tool's batches save every file atomically too: each file the folder refuses is named with
// the reason, the old file stays, no temporary stays, and the same batch lands once the folder
// takes writes again.
class SaveFailureBatch : public ::testing::TestWithParam<Kind> {};

TEST_P(SaveFailureBatch, NamesEveryFileItCannotSaveAndKeepsTheOldOnes) {
    FailingFolder folder(GetParam());
    if (!folder.Unavailable().empty())
        GTEST_SKIP() << folder.Unavailable();
    std::printf("[ failing  ] %s\n", folder.How().c_str());
    const Bytes oldBytes(30, 'o');
    const struct {
        const char* command;
        const char* extension;
    } commands[] = {{"render", ".wav"}, {"doc", ".pmr"}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        const std::string old = std::string("ぽん") + c.extension;
        WriteWholeFile(folder.File(old), oldBytes);
        // Small enough that the 16 KiB file system holds the old file and both new ones at once.
        std::vector<std::string> args = {c.command, "ぽん",      "ぴん",       "--bits",
                                         "8",       "--rate",    "11025",      "--length-ms",
                                         "200",     "--out-dir", folder.Path()};
        if (c.command == std::string("render"))
            args.insert(args.end(), {"--seed", "1"});
        folder.Arm();
        CliRun r = RunTool(args);
        folder.Lift();
        EXPECT_EQ(r.code, 1);
        const std::string prefix = std::string("pomuron-cli ") + c.command + ": ";
        const std::string reason = std::strerror(folder.ExpectedError());
        for (const char* text : {"ぽん: ", "ぴん: "}) {
            std::size_t at = r.err.find(prefix + text);
            ASSERT_NE(at, std::string::npos) << r.err;
            EXPECT_NE(r.err.substr(at, r.err.find('\n', at) - at).find(reason), std::string::npos) << r.err;
        }
        EXPECT_NE(r.err.find(prefix + "2 of 2 failed: ぽん, ぴん\n"), std::string::npos) << r.err;
        EXPECT_EQ(ReadWholeFile(folder.File(old)), oldBytes);
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{old});

        CliRun again = RunTool(args);
        EXPECT_EQ(again.code, 0) << again.err;
        EXPECT_NE(ReadWholeFile(folder.File(old)), oldBytes);
        EXPECT_EQ(folder.Entries(), (std::vector<std::string>{std::string("ぴん") + c.extension, old}));
        ::unlink(folder.File(old).c_str());
        ::unlink(folder.File(std::string("ぴん") + c.extension).c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, SaveFailureBatch, ::testing::Values(Kind::ReadOnly, Kind::Full),
                         [](const ::testing::TestParamInfo<Kind>& param) {
                             return std::string(param.param == Kind::ReadOnly ? "ReadOnlyFolder"
                                                                              : "FullDisk");
                         });

// A file that its owner made read-only is not replaced, although its folder would let a rename
// do it. Root may write any file, so as root the writes are made as an ordinary user.
TEST(SaveFailure, AReadOnlyFileIsNotReplaced) {
    TempFolder dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    const Bytes oldBytes(30, 'o');
    std::vector<std::string> kept;
    for (const SaveWriter& writer : SaveWriters()) {
        kept.push_back(std::string(writer.name) + "." + writer.extension);
        WriteWholeFile(dir.File(kept.back()), oldBytes);
        ASSERT_EQ(::chmod(dir.File(kept.back()).c_str(), 0444), 0);
    }

    const bool root = ::geteuid() == 0;
    if (root && ::seteuid(65534) != 0)
        GTEST_SKIP() << "cannot act as an ordinary user: " << std::strerror(errno);
    std::vector<std::pair<bool, std::string>> results;
    for (const SaveWriter& writer : SaveWriters()) {
        std::string reason;
        bool written = writer.write(dir.File(std::string(writer.name) + "." + writer.extension), reason);
        results.emplace_back(written, reason);
    }
    if (root) {
        ASSERT_EQ(::seteuid(0), 0);
    }

    for (std::size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(kept[i]);
        EXPECT_FALSE(results[i].first);
        EXPECT_NE(results[i].second.find(std::strerror(EACCES)), std::string::npos) << results[i].second;
        EXPECT_EQ(ReadWholeFile(dir.File(kept[i])), oldBytes);
    }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(dir.Entries(), kept);
}

}  // namespace
