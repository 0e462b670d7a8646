// A disk that reports a write-back error, for the file writer's tests. Loaded with LD_PRELOAD, it
// makes fsync fail with EIO for every file under the folder that POMURON_FAIL_FSYNC_UNDER names
// (read at each call, so a test sets it around the one save it means), and hands every other call
// to the C library's own.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

// The test asks for this to tell that the shim is in place.
int pomuron_failing_fsync_loaded(void) {
    return 1;
}

static int Under(int fd, const char* folder) {
    char link[64];
    char path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return 0;
    path[n] = '\0';
    size_t length = strlen(folder);
    return strncmp(path, folder, length) == 0 && path[length] == '/';
}

int fsync(int fd) {
    const char* folder = getenv("POMURON_FAIL_FSYNC_UNDER");
    if (folder != NULL && folder[0] != '\0' && Under(fd, folder)) {
        errno = EIO;
        return -1;
    }
    // POSIX's way from dlsym's object pointer to a function pointer: ISO C has no cast for it.
    void* symbol = dlsym(RTLD_NEXT, "fsync");
    int (*real)(int);
    memcpy(&real, &symbol, sizeof real);
    return real(fd);
}
