/*
 * Keeps one non-blocking inotify descriptor on a folder. The constructor registers for creations,
 * so names made from then on queue in the kernel until WaitForCreated reads them. If either set-up
 * call fails, fd is -1 and a wait returns false at once.
 */
#include "support/FolderWatch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <climits>
#include <cstring>

FolderWatch::FolderWatch(const std::string& folder) {
    fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd >= 0 && ::inotify_add_watch(fd, folder.c_str(), IN_CREATE) < 0) {
        ::close(fd);
        fd = -1;
    }
}

FolderWatch::~FolderWatch() {
    if (fd >= 0)
        ::close(fd);
}

bool FolderWatch::WaitForCreated(const std::string& prefix, std::chrono::milliseconds limit) {
    if (fd < 0)
        return false;
    auto end = std::chrono::steady_clock::now() + limit;
    alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() < 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        // The remaining time was cut down to whole milliseconds; one more keeps a remainder of 0
        // from becoming a poll that does not wait.
        if (::poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0)
            continue;
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        for (ssize_t at = 0; n > 0 && at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && std::strncmp(event->name, prefix.c_str(), prefix.size()) == 0)
                return true;
            // Records differ in length: len counts the name and its padding.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}
