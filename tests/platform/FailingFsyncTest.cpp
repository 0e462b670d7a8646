// The file writer on a disk whose fsync fails (FailingFsync.c, preloaded by CTest): the failure is
// the save's, the previous file stays and no temporary is left behind.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::uint8_t> kOld(40, 0x11);
const std::vector<std::uint8_t> kNew(5000, 0x22);

// Makes every fsync of a file under folder fail while it lives.
class FailingFsync {
public:
    explicit FailingFsync(const std::string& folder) {
        ::setenv("POMURON_FAIL_FSYNC_UNDER", fs::canonical(folder).c_str(), 1);
    }
    ~FailingFsync() { ::unsetenv("POMURON_FAIL_FSYNC_UNDER"); }
    FailingFsync(const FailingFsync&) = delete;
    FailingFsync& operator=(const FailingFsync&) = delete;
};

class FailingFsyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(::dlsym(RTLD_DEFAULT, "pomuron_failing_fsync_loaded"), nullptr)
            << "run with LD_PRELOAD naming the failing_fsync library, as CTest does";
    }
};

TEST_F(FailingFsyncTest, ASaveWhoseFlushFailsIsAWriteFailureAndChangesNothing) {
    TempFolder folder;
    const std::string old = folder.File("old.pmr"), fresh = folder.File("fresh.pmr");
    WriteWholeFile(old, kOld);
    Failure oldFailure, freshFailure;
    {
        FailingFsync failing(folder.Path());
        oldFailure = WriteFileAtomically(old, kNew.data(), kNew.size());
        freshFailure = WriteFileAtomically(fresh, kNew.data(), kNew.size());
    }
    for (const Failure& failure : {oldFailure, freshFailure}) {
        EXPECT_EQ(failure.what, Failure::What::Write);
        EXPECT_EQ(failure.code, EIO);
    }
    EXPECT_EQ(oldFailure.detail, old);
    EXPECT_EQ(ReadWholeFile(old), kOld);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"old.pmr"});

    // The same disk, healthy again.
    ASSERT_FALSE(WriteFileAtomically(old, kNew.data(), kNew.size()));
    EXPECT_EQ(ReadWholeFile(old), kNew);
}

// In a batch the flushes come at the Commit: the files whose flush fails are reported by their
// keys and stay as they were; the others land.
TEST_F(FailingFsyncTest, ABatchReportsTheFilesWhoseFlushFailedAndPlacesTheRest) {
    TempFolder folder;
    fs::create_directory(folder.File("bad"));
    fs::create_directory(folder.File("good"));
    const std::string bad0 = folder.File("bad/0.wav"), good1 = folder.File("good/1.wav"),
                      bad2 = folder.File("bad/2.wav");
    WriteWholeFile(bad0, kOld);
    AtomicFileBatch batch;
    std::size_t key = 0;
    for (const std::string& path : {bad0, good1, bad2})
        ASSERT_FALSE(batch.Add(key++, path, kNew.data(), kNew.size()));
    std::vector<std::pair<std::size_t, Failure>> failures;
    {
        FailingFsync failing(folder.File("bad"));
        failures = batch.Commit(2);
    }
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].first, 0u);
    EXPECT_EQ(failures[0].second.detail, bad0);
    EXPECT_EQ(failures[1].first, 2u);
    for (const auto& [failedKey, failure] : failures) {
        EXPECT_EQ(failure.what, Failure::What::Write) << failedKey;
        EXPECT_EQ(failure.code, EIO) << failedKey;
    }
    EXPECT_EQ(ReadWholeFile(bad0), kOld);
    EXPECT_EQ(FolderEntries(folder.File("bad")), std::vector<std::string>{"0.wav"});
    EXPECT_EQ(ReadWholeFile(good1), kNew);
    EXPECT_EQ(FolderEntries(folder.File("good")), std::vector<std::string>{"1.wav"});
}

}  // namespace
