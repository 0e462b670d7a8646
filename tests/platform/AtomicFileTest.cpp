#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Image() {
    std::vector<std::uint8_t> bytes(22094);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

Failure Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return WriteFileAtomically(path, bytes.data(), bytes.size());
}

TEST(WriteFileAtomically, WritesTheBytesExactly) {
    TempFolder folder;
    std::string path = folder.File("out.wav");
    ASSERT_FALSE(Write(path, Image()));
    EXPECT_EQ(ReadWholeFile(path), Image());
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.wav"});
}

TEST(WriteFileAtomically, ReplacesALongerFileAndKeepsItsPermissions) {
    TempFolder folder;
    std::string path = folder.File("old.wav");
    WriteWholeFile(path, std::vector<std::uint8_t>(100000, 0xAB));
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(path, mode);
    ASSERT_FALSE(Write(path, Image()));
    EXPECT_EQ(ReadWholeFile(path), Image());
    EXPECT_EQ(fs::status(path).permissions(), mode);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"old.wav"});
}

TEST(WriteFileAtomically, FailsWithoutTouchingAnything) {
    TempFolder folder;
    Failure failure = Write(folder.File("missing/out.wav"), Image());
    EXPECT_EQ(failure.what, Failure::What::Create);
    EXPECT_EQ(failure.code, ENOENT);
    EXPECT_EQ(failure.detail, folder.File("missing/out.wav"));
    EXPECT_TRUE(folder.Entries().empty());

    // A folder at the path stays a folder.
    fs::create_directories(folder.File("taken/inside"));
    failure = Write(folder.File("taken"), Image());
    EXPECT_EQ(failure.what, Failure::What::Open);
    EXPECT_EQ(failure.code, EISDIR);
    EXPECT_TRUE(fs::is_directory(folder.File("taken/inside")));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"taken"});
}

// A write that fails half-way (here: the file size limit, as a full disk would) is reported and
// leaves neither a partial file nor a temporary one; an older file stays as it was.
TEST(WriteFileAtomically, AWriteThatFailsHalfWayLeavesNothing) {
    TempFolder folder;
    std::string fresh = folder.File("fresh.wav");
    std::string old = folder.File("old.wav");
    std::vector<std::uint8_t> oldBytes(50, 0x11);
    WriteWholeFile(old, oldBytes);

    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Failure freshFailure = Write(fresh, Image());
    Failure oldFailure = Write(old, Image());
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(freshFailure.what, Failure::What::Write);
    EXPECT_EQ(freshFailure.code, EFBIG);
    EXPECT_EQ(oldFailure.what, Failure::What::Write);
    EXPECT_EQ(oldFailure.code, EFBIG);
    EXPECT_EQ(ReadWholeFile(old), oldBytes);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"old.wav"});
}

// A batch touches no target until its Commit: then every file is in place at once, keeping the
// permission bits of the one it replaces, and no temporary stays. A batch dropped before its
// Commit leaves the targets as they were.
TEST(AtomicFileBatch, ReplacesNothingBeforeItsCommitAndLeavesNoTemporary) {
    TempFolder folder;
    const std::vector<std::uint8_t> oldBytes(40, 0x11);
    WriteWholeFile(folder.File("old.wav"), oldBytes);
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(folder.File("old.wav"), mode);
    const std::vector<std::uint8_t> bytes = Image();
    {
        AtomicFileBatch dropped;
        ASSERT_FALSE(dropped.Add(0, folder.File("old.wav"), bytes.data(), bytes.size()));
        ASSERT_FALSE(dropped.Add(1, folder.File("new.wav"), bytes.data(), bytes.size()));
        EXPECT_EQ(dropped.Size(), 2u);
    }
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"old.wav"});
    EXPECT_EQ(ReadWholeFile(folder.File("old.wav")), oldBytes);

    AtomicFileBatch batch;
    ASSERT_FALSE(batch.Add(0, folder.File("old.wav"), bytes.data(), bytes.size()));
    ASSERT_FALSE(batch.Add(1, folder.File("new.wav"), bytes.data(), bytes.size()));
    EXPECT_EQ(ReadWholeFile(folder.File("old.wav")), oldBytes);
    EXPECT_EQ(folder.Entries().size(), 3u);  // the old file and two temporaries
    EXPECT_TRUE(batch.Commit(4).empty());
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"new.wav", "old.wav"}));
    EXPECT_EQ(ReadWholeFile(folder.File("old.wav")), bytes);
    EXPECT_EQ(ReadWholeFile(folder.File("new.wav")), bytes);
    EXPECT_EQ(fs::status(folder.File("old.wav")).permissions(), mode);
    EXPECT_EQ(batch.Size(), 0u);
}

// A file whose rename fails at the Commit (its name taken by a folder meanwhile) is reported by
// its key and name with its temporary removed; the others of the batch land. A file that
// cannot be written fails at its Add, as a single save does.
TEST(AtomicFileBatch, AFileThatCannotTakeItsPlaceIsReportedAndTheRestLand) {
    TempFolder folder;
    const std::vector<std::uint8_t> bytes = Image();
    AtomicFileBatch batch;
    for (std::size_t key = 0; key < 3; ++key) {
        const std::string path = folder.File("f" + std::to_string(key) + ".wav");
        ASSERT_FALSE(batch.Add(key, path, bytes.data(), bytes.size()));
    }
    Failure missing = batch.Add(3, folder.File("missing/f.wav"), bytes.data(), bytes.size());
    EXPECT_EQ(missing.what, Failure::What::Create);
    fs::create_directories(folder.File("f1.wav/inside"));

    const auto failures = batch.Commit(2);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].first, 1u);
    EXPECT_EQ(failures[0].second.what, Failure::What::Replace);
    EXPECT_EQ(failures[0].second.code, EISDIR);
    EXPECT_EQ(failures[0].second.detail, folder.File("f1.wav"));
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"f0.wav", "f1.wav", "f2.wav"}));
    EXPECT_EQ(ReadWholeFile(folder.File("f0.wav")), bytes);
    EXPECT_EQ(ReadWholeFile(folder.File("f2.wav")), bytes);
    EXPECT_TRUE(fs::is_directory(folder.File("f1.wav/inside")));
}

}  // namespace
