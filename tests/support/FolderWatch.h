#pragma once

#include <chrono>
#include <string>

// Waits for a file to be made in one folder, as the kernel reports it (inotify): for a test that
// must act while a program's temporary file exists. Watch before starting the program.
class FolderWatch {
public:
    explicit FolderWatch(const std::string& folder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // True as soon as a file whose name begins with prefix has been made in the folder since the
    // last call (or the watch's start); false when none is made within limit.
    bool WaitForCreated(const std::string& prefix, std::chrono::milliseconds limit);

private:
    int fd = -1;
};
