#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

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

// A new, hidden file next to path, created exclusively so that two savers never share it.
int CreateTemporary(const std::string& path, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder + "." + name + ".tmp" + std::to_string(::getpid()) + "-" +
                   std::to_string(counter.fetch_add(1));
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size,
                         AtomicWriteFailure& failure) {
    // A file that its owner made read-only stays as it is, although the folder would let the
    // rename replace it.
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode) &&
        ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        failure = {AtomicWriteFailure::Replace, errno};
        return false;
    }
    std::string tempPath;
    int fd = CreateTemporary(path, tempPath);
    if (fd < 0) {
        failure = {AtomicWriteFailure::Create, errno};
        return false;
    }
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    bool ok = WriteAll(fd, data, size) && ::fsync(fd) == 0;
    int code = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        ::unlink(tempPath.c_str());
        failure = {AtomicWriteFailure::Write, code};
        return false;
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        failure = {AtomicWriteFailure::Replace, errno};
        ::unlink(tempPath.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder's entry; the file is whole either way.
    int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool WriteFileBytes(const std::string& path, const std::uint8_t* data, std::size_t size, std::string* error) {
    std::string reason;
    AtomicWriteFailure failure;
    if (!data)
        reason = "there is nothing to write";
    else if (path.empty())
        reason = "no file name";
    else if (WriteFileAtomically(path, data, size, failure))
        return true;
    else
        reason =
            std::string(failure.stage == AtomicWriteFailure::Create  ? "cannot create a file in that folder"
                        : failure.stage == AtomicWriteFailure::Write ? "write failed"
                                                                     : "cannot replace the file") +
            ": " + std::strerror(failure.code);
    if (error)
        *error = reason;
    return false;
}
