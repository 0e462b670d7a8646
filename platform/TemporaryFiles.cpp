#include "platform/TemporaryFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// One word per registration, shared by every thread and the signal handler: 0 when free,
// kClaimed while its owner creates the file (with the clean-up signals blocked in that thread),
// else the address of the file's absolute name, which the owner allocated and frees.
constexpr std::uintptr_t kClaimed = 1;
// A batch of files keeps up to 4096 temporaries at a time; the room is for more writers besides.
constexpr int kSlots = 16384;
std::atomic<std::uintptr_t> slots[kSlots];
std::atomic<unsigned> nextSlot{0};
// Set by the handler before it reads the slots: from then on no name is freed and none is made.
std::atomic<bool> ending{false};

constexpr int kCleanUpSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Async-signal-safe: atomics, unlink and sigaction only.
void RemoveTemporariesAndEnd(int signal) {
    const int savedErrno = errno;
    ending.store(true);
    for (auto& slot : slots) {
        std::uintptr_t value = slot.load();
        // Its owner cannot be this thread (it blocks these signals) and has one open call to finish.
        while (value == kClaimed)
            value = slot.load();
        // A slot holds a name's address or a mark, both as integers.
        if (value != 0)
            ::unlink(reinterpret_cast<const char*>(value));  // NOLINT(performance-no-int-to-ptr)
    }
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    ::sigaction(signal, &defaults, nullptr);
    // Blocked while the handler runs: delivered, with its default action, as the handler returns.
    ::raise(signal);
    errno = savedErrno;
}

void InstallHandlers() {
    struct sigaction cleanUp {};
    cleanUp.sa_handler = RemoveTemporariesAndEnd;
    sigemptyset(&cleanUp.sa_mask);
    for (int s : kCleanUpSignals)
        sigaddset(&cleanUp.sa_mask, s);
    for (int s : kCleanUpSignals) {
        struct sigaction current {};
        if (::sigaction(s, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
            current.sa_handler == SIG_DFL)
            ::sigaction(s, &cleanUp, nullptr);
    }
}

char* AbsoluteCopy(const std::string& path) {
    std::string absolute = path;
    if (path.empty() || path[0] != '/') {
        char cwd[PATH_MAX];
        if (::getcwd(cwd, sizeof cwd))
            absolute = std::string(cwd) + "/" + path;
    }
    return ::strdup(absolute.c_str());
}

// The clean-up signals blocked in this thread for the life of the object.
class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (int s : kCleanUpSignals)
            sigaddset(&set, s);
        ::pthread_sigmask(SIG_BLOCK, &set, &previous);
    }
    ~SignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t previous;
};

}  // namespace

int CreateTemporaryFile(const std::string& path, int flags, mode_t mode, int& slot) {
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
    slot = -1;
    char* name = AbsoluteCopy(path);
    if (!name) {
        errno = ENOMEM;
        return -1;
    }
    SignalsBlocked blocked;
    for (int tries = 0; tries < kSlots && slot < 0; ++tries) {
        int at = static_cast<int>(nextSlot.fetch_add(1) % kSlots);
        std::uintptr_t free = 0;
        if (slots[at].compare_exchange_strong(free, kClaimed))
            slot = at;
    }
    if (slot < 0) {
        std::free(name);
        errno = EMFILE;
        return -1;
    }
    if (ending.load()) {
        // A handler is removing the temporaries: it has, or will soon have, ended the process.
        slots[slot].store(0);
        for (;;)
            ::pause();
    }
    int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, mode);
    const int code = errno;
    if (fd < 0) {
        slots[slot].store(0);
        slot = -1;
        std::free(name);
        errno = code;
        return -1;
    }
    slots[slot].store(reinterpret_cast<std::uintptr_t>(name));
    return fd;
}

void ForgetTemporaryFile(int slot) {
    if (slot < 0 || slot >= kSlots)
        return;
    auto* name = reinterpret_cast<char*>(slots[slot].exchange(0));  // NOLINT(performance-no-int-to-ptr)
    // A handler that has begun may still be reading the name; the process ends soon anyway.
    if (!ending.load())
        std::free(name);
}
