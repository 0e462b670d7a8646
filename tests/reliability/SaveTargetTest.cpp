// Saving onto whatever the name leads to: a device or a FIFO is written in place and stays what it
// is, a folder or a socket is refused, a symbolic link is followed to the file it names (through a
// chain, relative, or dangling), and a name of the longest length the file system takes saves.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "reliability/FailingFolder.h"
#include "reliability/SaveWriters.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Names = std::vector<std::string>;

// What the writer puts into an ordinary new file.
Bytes Reference(const SaveWriter& writer) {
    TempFolder folder;
    std::string reason;
    EXPECT_TRUE(writer.write(folder.File("reference"), reason)) << reason;
    return ReadWholeFile(folder.File("reference"));
}

mode_t Kind(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

std::string LinkText(const std::string& path) {
    std::error_code ec;
    return fs::read_symlink(path, ec).string();
}

// Reads a FIFO from another thread until its writer closes it; gives up after a few seconds
// (a writer that replaced the FIFO instead never comes).
class FifoReader {
public:
    explicit FifoReader(const std::string& path) {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(fd, 0) << std::strerror(errno);
        thread = std::thread([this] { Run(); });
    }
    ~FifoReader() { Finish(); }
    const Bytes& Finish() {
        if (thread.joinable())
            thread.join();
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        return bytes;
    }

private:
    void Run() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Linux reports no hang-up on a FIFO that never had a writer, so poll waits for the first.
        while (fd >= 0 && std::chrono::steady_clock::now() < end) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char buffer[4096];
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0)
                bytes.insert(bytes.end(), buffer, buffer + n);
            else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                return;
        }
    }
    int fd = -1;
    Bytes bytes;
    std::thread thread;
};

struct Target {
    const char* name;
    // Makes the place in folder and returns the name to save under; empty to skip (with why in skip).
    std::function<std::string(TempFolder& folder, std::string& skip)> make;
    bool written;
    int error;  // for a refusal: the errno whose text the reason names
    // What must hold afterwards; expected is what the writer puts into a new file.
    std::function<void(TempFolder& folder, const Bytes& expected)> check;
};

std::string Device(TempFolder& folder, const char* name, unsigned minor, std::string& skip) {
    // The memory devices' numbers (1, 3 is null, 1, 7 is full), made here so that the test never
    // risks the system's own.
    if (::mknod(folder.File(name).c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) {
        skip = std::string("cannot make a device node: ") + std::strerror(errno);
        return {};
    }
    return folder.File(name);
}

const Target kTargets[] = {
    {"CharacterDevice", [](TempFolder& f, std::string& skip) { return Device(f, "null", 3, skip); }, true, 0,
     [](TempFolder& f, const Bytes&) {
         EXPECT_EQ(Kind(f.File("null")), S_IFCHR);
         EXPECT_EQ(f.Entries(), Names{"null"});
     }},
    {"FullDevice", [](TempFolder& f, std::string& skip) { return Device(f, "full", 7, skip); }, false, ENOSPC,
     [](TempFolder& f, const Bytes&) {
         EXPECT_EQ(Kind(f.File("full")), S_IFCHR);
         EXPECT_EQ(f.Entries(), Names{"full"});
     }},
    {"Socket",
     [](TempFolder& f, std::string& skip) {
         std::string path = f.File("sock");
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         if (path.size() >= sizeof address.sun_path) {
             skip = "the temporary folder's name is too long for a socket";
             return std::string();
         }
         std::strcpy(address.sun_path, path.c_str());
         int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
         EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
             << std::strerror(errno);
         ::close(s);
         return path;
     },
     false, ENXIO,
     [](TempFolder& f, const Bytes&) {
         EXPECT_EQ(Kind(f.File("sock")), S_IFSOCK);
         EXPECT_EQ(f.Entries(), Names{"sock"});
     }},
    {"Folder",
     [](TempFolder& f, std::string&) {
         fs::create_directories(f.File("taken/inside"));
         return f.File("taken");
     },
     false, EISDIR,
     [](TempFolder& f, const Bytes&) {
         EXPECT_TRUE(fs::is_directory(f.File("taken/inside")));
         EXPECT_EQ(f.Entries(), Names{"taken"});
     }},
    {"LinkToAFile",
     [](TempFolder& f, std::string&) {
         WriteWholeFile(f.File("real"), Bytes(30, 'o'));
         ::chmod(f.File("real").c_str(), 0640);
         fs::create_symlink(f.File("real"), f.File("link"));
         return f.File("link");
     },
     true, 0,
     [](TempFolder& f, const Bytes& expected) {
         EXPECT_EQ(ReadWholeFile(f.File("real")), expected);
         EXPECT_EQ(LinkText(f.File("link")), f.File("real"));
         struct stat st {};
         ::stat(f.File("real").c_str(), &st);
         EXPECT_EQ(st.st_mode & 07777, 0640u);
         EXPECT_EQ(f.Entries(), (Names{"link", "real"}));
     }},
    {"RelativeLinkChain",
     [](TempFolder& f, std::string&) {
         fs::create_directory(f.File("sub"));
         WriteWholeFile(f.File("sub/real"), Bytes(30, 'o'));
         fs::create_symlink("real", f.File("sub/second"));  // relative to sub/, not to the first link
         fs::create_symlink("sub/second", f.File("first"));
         return f.File("first");
     },
     true, 0,
     [](TempFolder& f, const Bytes& expected) {
         EXPECT_EQ(ReadWholeFile(f.File("sub/real")), expected);
         EXPECT_EQ(LinkText(f.File("first")), "sub/second");
         EXPECT_EQ(LinkText(f.File("sub/second")), "real");
         EXPECT_EQ(f.Entries(), (Names{"first", "sub"}));
         EXPECT_EQ(Kind(f.File("sub/real")), S_IFREG);
     }},
    {"DanglingLink",
     [](TempFolder& f, std::string&) {
         fs::create_symlink("made", f.File("link"));
         return f.File("link");
     },
     true, 0,
     [](TempFolder& f, const Bytes& expected) {
         EXPECT_EQ(ReadWholeFile(f.File("made")), expected);
         EXPECT_EQ(LinkText(f.File("link")), "made");
         EXPECT_EQ(f.Entries(), (Names{"link", "made"}));
     }},
    {"LinkLoop",
     [](TempFolder& f, std::string&) {
         fs::create_symlink("b", f.File("a"));
         fs::create_symlink("a", f.File("b"));
         return f.File("a");
     },
     false, ELOOP,
     [](TempFolder& f, const Bytes&) {
         EXPECT_EQ(LinkText(f.File("a")), "b");
         EXPECT_EQ(f.Entries(), (Names{"a", "b"}));
     }},
    {"LongestName", [](TempFolder& f, std::string&) { return f.File(std::string(255, 'n')); }, true, 0,
     [](TempFolder& f, const Bytes& expected) {
         EXPECT_EQ(ReadWholeFile(f.File(std::string(255, 'n'))), expected);
         EXPECT_EQ(f.Entries(), Names{std::string(255, 'n')});
     }},
};

struct Case {
    const Target* target;
    SaveWriter writer;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const Target& t : kTargets)
        for (const SaveWriter& w : SaveWriters())
            cases.push_back({&t, w});
    return cases;
}
std::string CaseName(const Case& c) {
    return std::string(c.target->name) + c.writer.name;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << CaseName(c);
}

class SaveTarget : public ::testing::TestWithParam<Case> {};

TEST_P(SaveTarget, WritesWhatTheNameLeadsTo) {
    const Target& target = *GetParam().target;
    const SaveWriter& writer = GetParam().writer;
    const Bytes expected = Reference(writer);
    TempFolder folder;
    std::string skip;
    const std::string path = target.make(folder, skip);
    if (path.empty())
        GTEST_SKIP() << skip;

    std::string reason;
    bool written = writer.write(path, reason);
    EXPECT_EQ(written, target.written) << reason;
    if (!target.written) {
        EXPECT_NE(reason.find(std::strerror(target.error)), std::string::npos) << reason;
    }
    target.check(folder, expected);
}

std::string TargetName(const ::testing::TestParamInfo<Case>& param) {
    return CaseName(param.param);
}
std::string WriterName(const ::testing::TestParamInfo<SaveWriter>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Writers, SaveTarget, ::testing::ValuesIn(Cases()), TargetName);

// A FIFO is written, not replaced: its reader gets the bytes of an ordinary file.
class SaveIntoFifo : public ::testing::TestWithParam<SaveWriter> {};

TEST_P(SaveIntoFifo, TheReaderGetsTheBytes) {
    const SaveWriter& writer = GetParam();
    const Bytes expected = Reference(writer);
    TempFolder folder;
    const std::string path = folder.File("pipe");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
    FifoReader reader(path);
    std::string reason;
    EXPECT_TRUE(writer.write(path, reason)) << reason;
    EXPECT_EQ(reader.Finish(), expected);
    EXPECT_EQ(Kind(path), S_IFIFO);
    EXPECT_EQ(folder.Entries(), Names{"pipe"});
}

INSTANTIATE_TEST_SUITE_P(Writers, SaveIntoFifo, ::testing::ValuesIn(SaveWriters()), WriterName);

// The temporary file goes beside the file that the link names, not beside the link: a link in a
// folder that takes no writes still saves, and a file in such a folder is refused whatever the
// link's folder allows, with nothing left in either.
class SaveThroughLink : public ::testing::TestWithParam<SaveWriter> {};

TEST_P(SaveThroughLink, ReplacesBesideTheFileItNames) {
    const SaveWriter& writer = GetParam();
    const Bytes expected = Reference(writer);
    FailingFolder locked(FailingFolder::Kind::ReadOnly);
    if (!locked.Unavailable().empty())
        GTEST_SKIP() << locked.Unavailable();
    TempFolder open;
    const Bytes old(30, 'o');
    WriteWholeFile(open.File("real"), old);
    WriteWholeFile(locked.File("kept"), old);
    fs::create_symlink(open.File("real"), locked.File("link"));
    fs::create_symlink(locked.File("kept"), open.File("link"));

    locked.Arm();
    std::string intoOpen, intoLocked;
    bool wroteOpen = writer.write(locked.File("link"), intoOpen);
    bool wroteLocked = writer.write(open.File("link"), intoLocked);
    locked.Lift();

    EXPECT_TRUE(wroteOpen) << intoOpen;
    EXPECT_EQ(ReadWholeFile(open.File("real")), expected);
    EXPECT_FALSE(wroteLocked);
    EXPECT_NE(intoLocked.find(std::strerror(locked.ExpectedError())), std::string::npos) << intoLocked;
    EXPECT_EQ(ReadWholeFile(locked.File("kept")), old);
    EXPECT_EQ(open.Entries(), (Names{"link", "real"}));
    EXPECT_EQ(locked.Entries(), (Names{"kept", "link"}));
}

INSTANTIATE_TEST_SUITE_P(Writers, SaveThroughLink, ::testing::ValuesIn(SaveWriters()), WriterName);

}  // namespace
