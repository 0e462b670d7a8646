/*
 * Makes a temporary folder in which writing can be made to fail on demand, by a real refusal of
 * the system. The constructor settles the means: a small tmpfs when running as root and able to
 * mount, otherwise permission bits or a file-size limit. Arm() starts the failure and Lift() ends
 * it; both branch on the same kind and mounted, as do How() and ExpectedError(), so a change to
 * one means must be made in all four. If no means exists, unavailable says why and Arm() does
 * nothing.
 */
#include "reliability/FailingFolder.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

namespace {

// Takes up the space of a full tmpfs; Entries() hides it and Lift() deletes it.
constexpr char kFiller[] = ".filler";
constexpr char kTmpfsOptions[] = "size=16k,mode=0755";
// Smaller than any file the program writes (a document is at least 39 bytes).
constexpr rlim_t kFileLimitBytes = 16;

// Once per thread: mounts made afterwards are this thread's (and its future threads') alone.
bool PrivateMounts() {
    thread_local int state = 0;  // 0 not tried, 1 private, -1 not possible
    if (state == 0) {
        // The order matters: the mounts are made private only once the namespace is our own,
        // otherwise the change would reach the whole system. Without this step a mount on a shared
        // tree could spread back to the original namespace.
        bool ok =
            ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        state = ok ? 1 : -1;
    }
    return state == 1;
}

// Reads errno, so it has to be called before anything else can change it.
std::string Why(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

FailingFolder::FailingFolder(Kind k) : kind(k) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pomuron-failing-XXXXXX").string();
    // mkdtemp() writes the final name over the X's, so it needs a writable, terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data()) == nullptr) {
        // The path stays empty, which tells the destructor that there is nothing to remove.
        unavailable = Why("mkdtemp");
        return;
    }
    path = buf.data();
    ::chmod(path.c_str(), 0755);

    if (::geteuid() == 0) {
        // Without a namespace of our own a mount still works, and the destructor still undoes it.
        PrivateMounts();
        if (::mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, kTmpfsOptions) == 0) {
            mounted = true;
        } else if (kind == Kind::ReadOnly) {
            // Only the read-only kind is lost here. The other kind falls back to the file-size
            // limit, which holds for root too.
            unavailable = "running as root without the right to mount (" + Why("mount") +
                          "): permission bits do not stop root, and no read-only file system can be made";
        }
    }
}

// Lifts first, since a read-only folder could not be emptied. The unmount comes before rmdir(),
// which fails on a mount point; MNT_DETACH lets it succeed even while a file there is still open.
FailingFolder::~FailingFolder() {
    Lift();
    if (path.empty())
        return;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path, ec))
        std::filesystem::remove_all(entry.path(), ec);
    if (mounted)
        ::umount2(path.c_str(), MNT_DETACH);
    ::rmdir(path.c_str());
}

std::string FailingFolder::How() const {
    if (!unavailable.empty())
        return "unavailable: " + unavailable;
    if (kind == Kind::ReadOnly)
        return mounted ? "a tmpfs remounted read-only" : "a folder without write permission (chmod 0555)";
    return mounted ? "a 16 KiB tmpfs filled to its last block"
                   : "a file-size limit of " + std::to_string(kFileLimitBytes) + " bytes on the process";
}

// The errno a refused write or creation gives under the means in use.
int FailingFolder::ExpectedError() const {
    if (kind == Kind::ReadOnly)
        return mounted ? EROFS : EACCES;
    return mounted ? ENOSPC : EFBIG;
}

void FailingFolder::Arm() {
    // A second call must not get through: it would save the lowered limit of 16 as the one to
    // restore.
    if (armed || !unavailable.empty())
        return;
    armed = true;
    if (kind == Kind::ReadOnly) {
        if (mounted)
            ::mount("tmpfs", path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                    kTmpfsOptions);
        else
            ::chmod(path.c_str(), 0555);
        return;
    }
    if (mounted) {
        int fd = ::open(File(kFiller).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // At most four such blocks fit in 16 KiB; then write() fails and the loop ends.
        std::vector<char> block(4096, 'f');
        while (fd >= 0) {
            ssize_t n = ::write(fd, block.data(), block.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
        }
        if (fd >= 0)
            ::close(fd);
        return;
    }
    // Past the limit write() fails with EFBIG; the signal that would come with it is ignored.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    savedFileLimit = limit.rlim_cur;
    // Only the soft limit drops. The hard one stays, so Lift() may raise it again without
    // privileges. Until then the limit covers each regular file the process writes, also outside
    // this folder.
    limit.rlim_cur = kFileLimitBytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

void FailingFolder::Lift() {
    if (!armed)
        return;
    armed = false;
    if (kind == Kind::ReadOnly) {
        if (mounted)
            ::mount("tmpfs", path.c_str(), "tmpfs", MS_REMOUNT | MS_NOSUID | MS_NODEV, kTmpfsOptions);
        else
            ::chmod(path.c_str(), 0755);
        return;
    }
    if (mounted) {
        ::unlink(File(kFiller).c_str());
        return;
    }
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(savedFileLimit);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Comes after the limit is raised: by default this signal ends the process.
    std::signal(SIGXFSZ, SIG_DFL);
}

// Sorted, because a directory is listed in no fixed order. A folder that cannot be opened gives an
// empty list.
std::vector<std::string> FailingFolder::Entries() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
        std::string name = entry.path().filename().string();
        if (name != kFiller)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}
