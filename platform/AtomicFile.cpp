#include "platform/AtomicFile.h"

#include "platform/TemporaryFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <thread>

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
    static const auto pid = static_cast<std::uint64_t>(::getpid());
    const std::string folder = FolderPrefix(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint64_t seed =
            pid * 1000003u + counter.fetch_add(1) +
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

// A temporary that took or failed to take its target's place is no longer the clean-up's.
void Discard(const std::string& temp, int slot) {
    ::unlink(temp.c_str());
    ForgetTemporaryFile(slot);
}

// Flushes an open file's data to the disk, or, for one already closed, opens it again to do so
// (a write-back error that no one has seen yet is still reported to the new descriptor).
bool Flush(const std::string& temp) {
    int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    int code = errno;
    ::close(fd);
    errno = code;
    return ok;
}

void FlushFolder(const std::string& folder) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// The checks of a save and its temporary, written: the target (path's links followed), the
// temporary's name and registration. flush: fsync before the close (a single save); otherwise
// the write-back is only started, for a batch that flushes later. inPlace: the name led to a
// device, FIFO or socket, written already; nothing to rename.
Failure WriteTemporary(const std::string& path, const std::uint8_t* data, std::size_t size, bool flush,
                       std::string& target, std::string& tempPath, int& slot, bool& inPlace) {
    using What = Failure::What;
    inPlace = false;
    // The name itself first: a plain file or a missing one, the common case, needs no more.
    struct stat old {};
    bool replacing = ::lstat(path.c_str(), &old) == 0;
    if (!replacing && errno != ENOENT)
        return {What::Open, errno, path};
    target = path;
    if (replacing && S_ISLNK(old.st_mode)) {
        // What the name leads to, through every link (also the system's own, such as /dev/stdout).
        struct stat led {};
        const bool exists = ::stat(path.c_str(), &led) == 0;
        if (!exists && errno != ENOENT)
            return {What::Open, errno, path};
        if (exists && S_ISDIR(led.st_mode))
            return {What::Open, EISDIR, path};
        if (exists && !S_ISREG(led.st_mode)) {
            inPlace = true;
            return WriteInPlace(path, data, size);
        }
        // A file is replaced beside the file that the links lead to, so that the links stay.
        if (int code = FinalName(path, target))
            return {What::Open, code, path};
        replacing = ::lstat(target.c_str(), &old) == 0;
        if (exists && (!replacing || old.st_dev != led.st_dev || old.st_ino != led.st_ino)) {
            // Reached only through a link that names no path (a descriptor of a deleted file).
            return {What::Replace, ENOENT, path};
        }
    } else if (replacing && S_ISDIR(old.st_mode)) {
        return {What::Open, EISDIR, path};
    } else if (replacing && !S_ISREG(old.st_mode)) {
        inPlace = true;
        return WriteInPlace(path, data, size);
    }
    // A file that its owner made read-only stays as it is, although the folder would let the
    // rename replace it.
    if (replacing && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return {What::Replace, errno, path};
    int fd = CreateTemporary(target, tempPath, slot);
    if (fd < 0)
        return {What::Create, errno, path};
    if (replacing)
        ::fchmod(fd, old.st_mode & 07777);
    bool ok = WriteAll(fd, data, size);
    if (ok && flush)
        ok = ::fsync(fd) == 0;
    else if (ok)
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    int code = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        Discard(tempPath, slot);
        return {What::Write, code, path};
    }
    return {};
}

}  // namespace

Failure WriteFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::string target, tempPath;
    int slot = -1;
    bool inPlace = false;
    if (Failure failure = WriteTemporary(path, data, size, true, target, tempPath, slot, inPlace))
        return failure;
    if (inPlace)
        return {};
    if (::rename(tempPath.c_str(), target.c_str()) != 0) {
        int code = errno;
        Discard(tempPath, slot);
        return {Failure::What::Replace, code, path};
    }
    ForgetTemporaryFile(slot);
    // The rename itself reaches the disk with the folder's entry; the file is whole either way.
    FlushFolder(FolderOf(target));
    return {};
}

struct AtomicFileBatch::Staged {
    std::size_t key;
    std::string path, target, temp;
    int slot;
};

AtomicFileBatch::AtomicFileBatch() = default;

AtomicFileBatch::~AtomicFileBatch() {
    for (const Staged& file : staged)
        Discard(file.temp, file.slot);
}

Failure AtomicFileBatch::Add(std::size_t key, const std::string& path, const std::uint8_t* data,
                             std::size_t size) {
    Staged file{key, path, {}, {}, -1};
    bool inPlace = false;
    if (Failure failure = WriteTemporary(path, data, size, false, file.target, file.temp, file.slot, inPlace))
        return failure;
    if (!inPlace) {
        std::lock_guard guard(lock);
        staged.push_back(std::move(file));
    }
    return {};
}

std::size_t AtomicFileBatch::Size() {
    std::lock_guard guard(lock);
    return staged.size();
}

std::vector<std::pair<std::size_t, Failure>> AtomicFileBatch::Commit(unsigned threads) {
    std::vector<Staged> files;
    {
        std::lock_guard guard(lock);
        files.swap(staged);
    }
    std::vector<std::pair<std::size_t, Failure>> failures;
    // Every temporary on the disk before any rename: flushes side by side, which the file system
    // gathers into few commits of its journal.
    std::vector<int> flushed(files.size(), 0);
    std::atomic<std::size_t> next{0};
    auto flusher = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < files.size();)
            flushed[k] = Flush(files[k].temp) ? 0 : (errno ? errno : EIO);
    };
    threads = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(files.size())));
    {
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < threads; ++t)
            pool.emplace_back(flusher);
        flusher();
        for (std::thread& t : pool)
            t.join();
    }
    std::vector<std::string> folders;
    for (std::size_t k = 0; k < files.size(); ++k) {
        const Staged& file = files[k];
        if (flushed[k]) {
            Discard(file.temp, file.slot);
            failures.push_back({file.key, {Failure::What::Write, flushed[k], file.path}});
            continue;
        }
        if (::rename(file.temp.c_str(), file.target.c_str()) != 0) {
            int code = errno;
            Discard(file.temp, file.slot);
            failures.push_back({file.key, {Failure::What::Replace, code, file.path}});
            continue;
        }
        ForgetTemporaryFile(file.slot);
        std::string folder = FolderOf(file.target);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    }
    for (const std::string& folder : folders)
        FlushFolder(folder);
    return failures;
}
