// FolderLock: one process at a time on a folder. Two games on one save folder would each
// write their own copy of the progress over the other's; the lock lets the second one
// stop before it reads or writes anything there. The lock is the operating system's
// (flock on a lock file in the folder), held for as long as this object lives, and goes
// away with the process however it ends, a kill included. In the browser a single page
// owns its storage, so the lock always succeeds there.
#pragma once

#include <string>

namespace eng {

class FolderLock {
public:
    enum class Result {
        Locked, // this process holds the folder
        InUse,  // another process holds it
        Failed, // it could not be checked (error says why); nothing else holds it for sure
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock of dir through its lock file fileName (both created when missing).
    // A folder that cannot be written is locked through the folder itself.
    Result lock(const std::string& dir, const std::string& fileName, std::string* error = nullptr);
    void unlock();
    bool isLocked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace eng
