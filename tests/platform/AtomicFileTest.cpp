#include "AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Image() {
    std::vector<std::uint8_t> bytes(22094);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error = nullptr) {
    return WriteFileBytes(path, bytes.data(), bytes.size(), error);
}

TEST(WriteFileBytes, WritesTheBytesExactly) {
    TempFolder folder;
    std::string path = folder.File("out.wav");
    ASSERT_TRUE(Write(path, Image()));
    EXPECT_EQ(ReadWholeFile(path), Image());
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.wav"});
}

TEST(WriteFileBytes, ReplacesALongerFileAndKeepsItsPermissions) {
    TempFolder folder;
    std::string path = folder.File("old.wav");
    WriteWholeFile(path, std::vector<std::uint8_t>(100000, 0xAB));
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(path, mode);
    ASSERT_TRUE(Write(path, Image()));
    EXPECT_EQ(ReadWholeFile(path), Image());
    EXPECT_EQ(fs::status(path).permissions(), mode);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"old.wav"});
}

TEST(WriteFileBytes, FailsWithoutTouchingAnything) {
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(Write(folder.File("missing/out.wav"), Image(), &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_TRUE(folder.Entries().empty());

    // A folder at the path stays a folder.
    fs::create_directories(folder.File("taken/inside"));
    EXPECT_FALSE(Write(folder.File("taken"), Image(), &error));
    EXPECT_TRUE(fs::is_directory(folder.File("taken/inside")));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"taken"});

    EXPECT_FALSE(WriteFileBytes(folder.File("none.wav"), nullptr, 0, &error));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"taken"});
}

// A write that fails half-way (here: the file size limit, as a full disk would) reports false
// and leaves neither a partial file nor a temporary one; an older file stays as it was.
TEST(WriteFileBytes, AWriteThatFailsHalfWayLeavesNothing) {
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
    std::string error;
    bool freshWritten = Write(fresh, Image(), &error);
    bool oldWritten = Write(old, Image());
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_FALSE(freshWritten);
    EXPECT_NE(error.find("write failed"), std::string::npos) << error;
    EXPECT_FALSE(oldWritten);
    EXPECT_EQ(ReadWholeFile(old), oldBytes);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"old.wav"});
}

}  // namespace
