/*
 * Runs a program as a child process with chosen standard streams, environment and file-size limit,
 * and collects its standard error. The constructor prepares everything that allocates, then forks;
 * StartChild sets up the descriptors and signals and calls exec. WaitForError and Wait both pump
 * the error pipe through ReadError into one growing string. Once Wait has reaped the child its
 * status is kept, and from then on the pid is no longer signalled or waited for.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace {

// Entries in extra replace inherited ones of the same name. The old entry is left out, not just
// followed by the new one, because a lookup in an environment with duplicates may find the first.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> merged;
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const std::string& x : extra)
            replaced = replaced || nameOf(x) == nameOf(entry);
        if (!replaced)
            merged.push_back(entry);
    }
    merged.insert(merged.end(), extra.begin(), extra.end());
    return merged;
}

// The pointers lead into the strings themselves, so the vector must outlive them unchanged. execve
// needs the null at the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void StartChild(const ChildProcess::Options& options, int outFd, int errorFd, char** argv,
                             char** envp) {
    const ChildProcess::Output output = options.output;
    int null = ::open("/dev/null", O_RDWR);
    switch (options.input) {
        case ChildProcess::Input::Null:
            ::dup2(null, 0);
            break;
        case ChildProcess::Input::Closed:
            ::close(0);
            break;
        case ChildProcess::Input::Descriptor:
            ::dup2(options.inputFd, 0);
            break;
    }
    // dup2 clears close-on-exec on the new descriptor, so 1 and 2 survive exec while the pipe ends
    // they were copied from do not.
    switch (output) {
        case ChildProcess::Output::Discarded:
            ::dup2(null, 1);
            break;
        case ChildProcess::Output::BrokenPipe:
        case ChildProcess::Output::Full:
            ::dup2(outFd, 1);
            break;
        case ChildProcess::Output::Closed:
            ::close(1);
            break;
    }
    ::dup2(errorFd, 2);
    // If the parent ran with a standard stream closed, open may have returned 0, 1 or 2; closing
    // that would take away a stream just set up.
    if (null > 2)
        ::close(null);
    if (options.fileSizeLimit) {
        struct rlimit limit {
            *options.fileSizeLimit, *options.fileSizeLimit
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // An ignored signal stays ignored across exec: start from the defaults, whatever the test
    // process does with them, so that the program's own choices are what is tested.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int s : {SIGPIPE, SIGXFSZ, SIGINT, SIGTERM})
        ::sigaction(s, &defaults, nullptr);
    // The signal mask is inherited across exec as well; a signal blocked in the test process would
    // otherwise stay pending in the program.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(argv[0], argv, envp);
    ::_exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const Options& options) {
    // Copies, because execve takes pointers to non-const characters. They are built before the
    // fork, since allocating in the child is not async-signal-safe.
    std::vector<std::string> args = options.args;
    std::vector<std::string> environment = MergedEnvironment(options.environment);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(environment);

    int errorPipe[2];
    // Close-on-exec also keeps the write end out of children started later, which could otherwise
    // hold the pipe open after this child has ended.
    if (::pipe2(errorPipe, O_CLOEXEC) != 0)
        return;
    int outFd = -1;
    if (options.output == Output::BrokenPipe) {
        int outPipe[2];
        if (::pipe2(outPipe, O_CLOEXEC) != 0)
            return;
        ::close(outPipe[0]);  // no reader, ever
        outFd = outPipe[1];
    } else if (options.output == Output::Full) {
        // Every write to /dev/full fails with ENOSPC, as on a full disk.
        outFd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    }
    // After the fork the parent gives up its own write end of the error pipe; while that stayed
    // open, the read end would never report end of file.
    pid = ::fork();
    if (pid == 0)
        StartChild(options, outFd, errorPipe[1], argv.data(), envp.data());
    ::close(errorPipe[1]);
    if (outFd >= 0)
        ::close(outFd);
    errorFd = errorPipe[0];
}

ChildProcess::~ChildProcess() {
    // SIGKILL cannot be caught or ignored, so the blocking waitpid that follows comes back, and no
    // zombie is left.
    if (pid > 0 && !status) {
        ::kill(pid, SIGKILL);
        int ignored = 0;
        ::waitpid(pid, &ignored, 0);
    }
    if (errorFd >= 0)
        ::close(errorFd);
}

void ChildProcess::Signal(int signal) {
    // A reaped pid may already belong to another process, so nothing is sent once the status is
    // known.
    if (pid > 0 && !status)
        ::kill(pid, signal);
}

// Returns 1 after adding data to error, 0 when nothing came within the timeout, and -1 once the
// pipe has ended or failed and is closed.
int ChildProcess::ReadError(int timeoutMs) {
    if (errorFd < 0)
        return -1;
    pollfd p{errorFd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return 0;
    char buffer[4096];
    ssize_t n = ::read(errorFd, buffer, sizeof buffer);
    if (n <= 0) {
        ::close(errorFd);
        errorFd = -1;
        return -1;
    }
    error.append(buffer, static_cast<std::size_t>(n));
    return 1;
}

bool ChildProcess::WaitForError(const std::string& text, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    // Searches everything collected so far, so a text split over two reads is found, and one that
    // came earlier returns at once.
    while (error.find(text) == std::string::npos) {
        // The end of the pipe stops the wait too, so a child that died early does not use up the
        // whole limit.
        if (std::chrono::steady_clock::now() > end || ReadError(10) < 0)
            return error.find(text) != std::string::npos;
    }
    return true;
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
    if (status || pid <= 0)
        return status;
    auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int st = 0;
        if (::waitpid(pid, &st, WNOHANG) == pid) {
            status = st;
            // The last output may still sit in the pipe after the exit. The timeout ends the loop
            // if a process the child started still holds the write end.
            while (ReadError(100) > 0) {
            }
            return status;
        }
        if (std::chrono::steady_clock::now() > end)
            return std::nullopt;
        // Reading while waiting keeps the child from blocking on a full pipe and never exiting.
        // With the pipe closed ReadError returns at once, so the sleep prevents a busy loop.
        if (ReadError(10) < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Takes a raw wait status, not an exit code: on Linux 768 gives "exit 3", while a plain 2 reads as
// killed by signal 2.
std::string DescribeStatus(int status) {
    if (WIFEXITED(status))
        return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status)) + " (" + ::strsignal(WTERMSIG(status)) +
               ")";
    return "status " + std::to_string(status);
}
