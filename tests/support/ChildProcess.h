#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// One of our programs run as a real child process, for what only a process shows: how signals,
// a broken or full standard output and a file-size limit end it. Its standard error is read
// through a pipe while the test waits; the child is killed and reaped if a test leaves it running.
class ChildProcess {
public:
    enum class Output {
        Discarded,   // /dev/null
        BrokenPipe,  // a pipe whose reading end is closed before the program starts
        Full,        // /dev/full: every write fails with ENOSPC
        Closed,      // no descriptor 1 at all
    };

    enum class Input {
        Null,        // /dev/null
        Closed,      // no descriptor 0 at all
        Descriptor,  // inputFd (a folder, a terminal), which the test keeps open
    };

    struct Options {
        std::vector<std::string> args;         // args[0] is the program's path
        std::vector<std::string> environment;  // "NAME=value", added to the test's own
        Output output = Output::Discarded;
        Input input = Input::Null;
        int inputFd = -1;
        std::optional<rlim_t> fileSizeLimit;  // RLIMIT_FSIZE in bytes
    };

    explicit ChildProcess(const Options& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Signal(int signal);

    // Reads standard error until it holds text, or the time is up (false) or the child has ended.
    bool WaitForError(const std::string& text, std::chrono::milliseconds limit);
    // Waits for the child to end: its wait status, or nothing when it still runs after limit.
    std::optional<int> Wait(std::chrono::milliseconds limit);
    // Standard error as read so far (all of it once Wait has returned a status).
    const std::string& Error() const { return error; }

private:
    int ReadError(int timeoutMs);  // 1 read, 0 nothing within the time, -1 the pipe is at its end

    pid_t pid = -1;
    int errorFd = -1;
    std::string error;
    std::optional<int> status;
};

// "exit 1", "killed by signal 13 (Broken pipe)": a wait status for a failure message.
std::string DescribeStatus(int status);
