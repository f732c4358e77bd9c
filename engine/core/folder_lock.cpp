#include "engine/core/folder_lock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace eng {

FolderLock::~FolderLock() { unlock(); }

void FolderLock::unlock() {
#ifndef __EMSCRIPTEN__
    // The lock file stays: removing it could let a third process lock a new file of the
    // same name while a second one still holds the old one.
    if (fd_ >= 0) ::close(fd_);
#endif
    fd_ = -1;
}

FolderLock::Result FolderLock::lock(const std::string& dir, const std::string& fileName, std::string* error) {
    unlock();
#ifdef __EMSCRIPTEN__
    (void)dir;
    (void)fileName;
    (void)error;
    fd_ = 0;
    return Result::Locked;
#else
    auto failed = [&](const std::string& why) {
        if (error) *error = why;
        return Result::Failed;
    };
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return failed("could not create the folder " + dir + ": " + ec.message());
    const std::string path = (std::filesystem::path(dir) / fileName).string();
    // Not inherited by programs the game starts: a child must not keep the folder locked.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // No lock file and no right to make one: the folder's own entry carries the lock.
    if (fd < 0) fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return failed("could not open " + path + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            if (error) *error = "the folder " + dir + " is in use by another process";
            return Result::InUse;
        }
        return failed("could not lock " + path + ": " + std::strerror(why));
    }
    fd_ = fd;
    return Result::Locked;
#endif
}

} // namespace eng
