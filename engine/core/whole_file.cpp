#include "engine/core/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#ifdef __EMSCRIPTEN__
#include <emscripten/threading.h>
#endif

namespace eng {
namespace {

#ifdef __EMSCRIPTEN__
void runWork(void* work) { (*static_cast<const std::function<void()>*>(work))(); }
#endif

// False when reading failed; data then holds what was read.
bool readOpenFile(int fd, Bytes* data) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    data->resize(static_cast<std::size_t>(info.st_size));
    std::size_t at = 0;
    // Usually one call; a file that grew since fstat is read on to its end.
    for (;;) {
        if (at == data->size()) data->resize(data->size() + data->size() / 2 + 4096);
        const ssize_t got = ::read(fd, data->data() + at, data->size() - at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        at += static_cast<std::size_t>(got);
    }
    data->resize(at);
    return true;
}

} // namespace

void runOnFileThread(const std::function<void()>& work) {
#ifdef __EMSCRIPTEN__
    if (!emscripten_is_main_runtime_thread()) {
        emscripten_sync_run_in_main_runtime_thread(EM_FUNC_SIG_VI, &runWork,
                                                   const_cast<void*>(static_cast<const void*>(&work)));
        return;
    }
#endif
    work();
}

std::optional<Bytes> readWholeFile(const std::string& path, std::string* error) {
    std::optional<Bytes> data;
    bool opened = false;
    runOnFileThread([&] {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        opened = true;
        Bytes bytes;
        if (readOpenFile(fd, &bytes)) data = std::move(bytes);
        ::close(fd);
    });
    if (!data && error) *error = opened ? "read error" : "cannot open " + path;
    return data;
}

} // namespace eng
