#include "AtomicFile.h"

#include "TemporaryFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>

namespace {

// The kernel's own limit on the links followed in one path.
constexpr int kMaxLinks = 40;

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The folder part of path with its slash ("" for a bare name), to which a relative name is joined.
std::string FolderPrefix(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Follows the symbolic links that path itself is, a relative one from the folder it lies in, to
// the name they end at. That name need not exist: a dangling link ends at the file it would make.
// 0, or the errno (ELOOP for a cycle or an overlong chain).
int FinalName(const std::string& path, std::string& target) {
    target = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode))
            return 0;
        if (hops == kMaxLinks)
            return ELOOP;
        char link[PATH_MAX];
        ssize_t n = ::readlink(target.c_str(), link, sizeof link);
        if (n < 0)
            return errno;
        if (static_cast<std::size_t>(n) == sizeof link)
            return ENAMETOOLONG;
        std::string next(link, static_cast<std::size_t>(n));
        target = next[0] == '/' ? next : FolderPrefix(target) + next;
    }
}

// A new, hidden file beside path, created exclusively so that two savers never share it. The
// name is short and fixed in length, so that it fits wherever the target's own name fits. Its name is
// registered (slot) until it is renamed or removed, so that an interrupting signal removes it.
int CreateTemporary(const std::string& path, std::string& tempPath, int& slot) {
    static std::atomic<unsigned> counter{0};
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    const std::string folder = FolderPrefix(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint64_t seed =
            static_cast<std::uint64_t>(::getpid()) * 1000003u + counter.fetch_add(1) +
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) * 7919u;
        char name[] = ".pomuron-XXXXXX";
        for (char* at = name + 9; *at; ++at) {
            *at = kDigits[seed % 36];
            seed /= 36;
        }
        tempPath = folder + name;
        int fd = CreateTemporaryFile(tempPath, O_WRONLY | O_CLOEXEC, 0666, slot);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// A device, a FIFO or a socket is the caller's to write into, never to replace: opened as it is
// (a FIFO waits for its reader, as a shell's redirection does), written and closed.
Failure WriteInPlace(const std::string& path, const std::uint8_t* data, std::size_t size) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {Failure::What::Open, errno, path};
    bool ok = WriteAll(fd, data, size);
    int code = errno;
    if (::close(fd) != 0 && ok && errno != EINTR) {
        ok = false;
        code = errno;
    }
    if (!ok)
        return {Failure::What::Write, code, path};
    return {};
}

}  // namespace

Failure WriteFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size) {
    using What = Failure::What;
    // What the name leads to, through every link (also the system's own, such as /dev/stdout).
    struct stat led {};
    const bool exists = ::stat(path.c_str(), &led) == 0;
    if (!exists && errno != ENOENT)
        return {What::Open, errno, path};
    if (exists && S_ISDIR(led.st_mode))
        return {What::Open, EISDIR, path};
    if (exists && !S_ISREG(led.st_mode))
        return WriteInPlace(path, data, size);

    // A file is replaced beside the file that the links lead to, so that the links stay.
    std::string target;
    if (int code = FinalName(path, target))
        return {What::Open, code, path};
    struct stat old {};
    const bool replacing = ::lstat(target.c_str(), &old) == 0;
    if (exists && (!replacing || old.st_dev != led.st_dev || old.st_ino != led.st_ino)) {
        // Reached only through a link that names no path (a descriptor of a deleted file).
        return {What::Replace, ENOENT, path};
    }
    // A file that its owner made read-only stays as it is, although the folder would let the
    // rename replace it.
    if (replacing && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return {What::Replace, errno, path};
    std::string tempPath;
    int slot = -1;
    int fd = CreateTemporary(target, tempPath, slot);
    if (fd < 0)
        return {What::Create, errno, path};
    if (replacing)
        ::fchmod(fd, old.st_mode & 07777);
    bool ok = WriteAll(fd, data, size) && ::fsync(fd) == 0;
    int code = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        ::unlink(tempPath.c_str());
        ForgetTemporaryFile(slot);
        return {What::Write, code, path};
    }
    if (::rename(tempPath.c_str(), target.c_str()) != 0) {
        code = errno;
        ::unlink(tempPath.c_str());
        ForgetTemporaryFile(slot);
        return {What::Replace, code, path};
    }
    ForgetTemporaryFile(slot);
    // The rename itself reaches the disk with the folder's entry; the file is whole either way.
    int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}
