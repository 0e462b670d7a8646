#pragma once

// A folder in which writing fails, made as honestly as the machine allows. Tests that save into
// it check that nothing the user made is lost.
//
//   ReadOnly  root that may mount: a tmpfs remounted read-only (EROFS); other users: a folder
//             without write permission (EACCES). Root that may not mount cannot have one (permission
//             bits do not stop root), and the folder says why.
//   Full      root that may mount: a 16 KiB tmpfs filled to its last block (ENOSPC); otherwise a
//             file-size limit on this process that no new file fits under (EFBIG), which the kernel
//             enforces on the write just as it does a full disk.
//
// Mounts are made in a mount namespace of the calling thread's own, so that they vanish with the
// process even when a test dies half-way; they are also undone by the destructor.

#include <string>
#include <vector>

class FailingFolder {
public:
    enum class Kind { ReadOnly, Full };

    explicit FailingFolder(Kind kind);
    ~FailingFolder();
    FailingFolder(const FailingFolder&) = delete;
    FailingFolder& operator=(const FailingFolder&) = delete;

    // Empty when the folder works as described; otherwise why it cannot be made here.
    const std::string& Unavailable() const { return unavailable; }
    // How the failure is made, for the test's log.
    std::string How() const;
    // The errno that a write into the armed folder meets.
    int ExpectedError() const;

    const std::string& Path() const { return path; }
    std::string File(const std::string& name) const { return path + "/" + name; }

    // From now on writing into the folder fails, until Lift (or the destructor). Files put there
    // before stay readable.
    void Arm();
    void Lift();

    // The folder's entries, sorted, without the filler of a full tmpfs.
    std::vector<std::string> Entries() const;

private:
    Kind kind;
    std::string path;
    std::string unavailable;
    bool mounted = false;
    bool armed = false;
    unsigned long long savedFileLimit = 0;
};
