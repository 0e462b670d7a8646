// The registry of temporary files on its own: a signal removes every registered name, also of a
// file whose descriptor is closed, and never one that was forgotten; slots are reused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/TemporaryFiles.h"
#include "support/TempFolder.h"

namespace {

TEST(TemporaryFiles, ASignalRemovesTheRegisteredNamesAndEndsByIt) {
    TempFolder dir;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // An ignored signal stays ignored (as under nohup): nothing to see.
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int slot = -1;
            for (const char* name : {"open", "closed", "renamed"}) {
                int fd = CreateTemporaryFile(dir.File(name), O_WRONLY | O_CLOEXEC, 0600, slot);
                if (fd < 0)
                    ::_exit(10);
                if (std::string(name) != "open")
                    ::close(fd);
            }
            // The last one became a file of the user's: it stays.
            if (::rename(dir.File("renamed").c_str(), dir.File("kept").c_str()) != 0)
                ::_exit(11);
            ForgetTemporaryFile(slot);
            ::raise(signal);
            ::_exit(12);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"kept"}) << strsignal(signal);
        ::unlink(dir.File("kept").c_str());
    }
}

TEST(TemporaryFiles, AForgottenSlotIsFreeAgain) {
    TempFolder dir;
    // More than the registry holds at once.
    for (int k = 0; k < 20000; ++k) {
        int slot = -1;
        int fd = CreateTemporaryFile(dir.File("t"), O_WRONLY | O_CLOEXEC, 0600, slot);
        ASSERT_GE(fd, 0) << k << ": " << std::strerror(errno);
        ::close(fd);
        ::unlink(dir.File("t").c_str());
        ForgetTemporaryFile(slot);
    }
    // Exclusive, as before: an existing name is refused and nothing is registered for it.
    int slot = -1;
    int fd = CreateTemporaryFile(dir.File("t"), O_WRONLY | O_CLOEXEC, 0600, slot);
    ASSERT_GE(fd, 0);
    ::close(fd);
    int again = 0;
    EXPECT_EQ(CreateTemporaryFile(dir.File("t"), O_WRONLY | O_CLOEXEC, 0600, again), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(again, -1);
    ForgetTemporaryFile(slot);
}

}  // namespace
