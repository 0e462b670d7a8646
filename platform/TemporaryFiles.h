#pragma once

#include <sys/types.h>

#include <string>

// Temporary files that never outlive the process: each one's name is registered from the moment it
// is created until it has been renamed into place or removed, and SIGINT, SIGTERM or SIGHUP
// removes every registered name, then ends the process as the signal's default action does (so
// its wait status is the signal's). The clean-up works on names alone, so a temporary counts
// whether its descriptor is still open or already closed.
//
// The handlers are installed at the first creation, for each of the three signals that still has
// its default action (an ignored signal stays ignored; a handler of the program's own stays and
// then has the clean-up to do itself). Safe to call from any thread.

// Creates path exclusively (O_CREAT | O_EXCL, with flags and mode as open takes them) and registers
// its name. The descriptor, or -1 with errno set; slot is the registration to forget, -1 on failure.
int CreateTemporaryFile(const std::string& path, int flags, mode_t mode, int& slot);

// The temporary of slot has been renamed into place or removed: its name is no longer cleaned up.
// A slot of -1 is ignored.
void ForgetTemporaryFile(int slot);
