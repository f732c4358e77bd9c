#include "test_support/test_vfs.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace test_support {

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct State {
    sqlite3_vfs* real = nullptr;
    long long budget = -1;    // bytes that may still be written; -1: no limit
    long long cutAt = -1;     // operation number at which the power goes; -1: never
    long long operations = 0; // writes and syncs since reset
    bool cut = false;
    std::uint64_t seed = 0;
    std::map<std::string, Bytes> durable; // each written file's bytes as of its last sync
};

State& state() {
    static State s;
    return s;
}

Bytes readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct File {
    sqlite3_file base;
    sqlite3_file* real; // the default VFS's file, allocated right after this one
    std::string* path;  // null for files without a name (temporary)
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// Counts a write or sync; true when the power is (now) off.
bool powerIsOff() {
    State& s = state();
    if (s.cut) return true;
    ++s.operations;
    if (s.cutAt > 0 && s.operations >= s.cutAt) s.cut = true;
    return false;
}

int xClose(sqlite3_file* f) {
    File* file = reinterpret_cast<File*>(f);
    const int rc = file->real->pMethods ? file->real->pMethods->xClose(file->real) : SQLITE_OK;
    delete file->path;
    file->path = nullptr;
    return rc;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return realOf(f)->pMethods->xRead(realOf(f), buf, n, at);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    State& s = state();
    if (powerIsOff()) return SQLITE_IOERR_WRITE;
    if (s.budget >= 0) {
        if (n > s.budget) return SQLITE_FULL;
        s.budget -= n;
    }
    const int rc = realOf(f)->pMethods->xWrite(realOf(f), buf, n, at);
    // The write that meets the cut may have reached the platter or not: applyCut decides.
    return s.cut ? SQLITE_IOERR_WRITE : rc;
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (state().cut) return SQLITE_IOERR_TRUNCATE;
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    if (powerIsOff()) return SQLITE_IOERR_FSYNC;
    const int rc = realOf(f)->pMethods->xSync(realOf(f), flags);
    File* file = reinterpret_cast<File*>(f);
    if (state().cut) return SQLITE_IOERR_FSYNC; // the sync did not finish
    if (rc == SQLITE_OK && file->path) state().durable[*file->path] = readAll(*file->path);
    return rc;
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int xLock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int xUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int xSectorSize(sqlite3_file*) { return TestVfs::kSectorSize; }
// No promise that a write leaves the rest of its sector alone, nor of atomic writes: the
// store has to be sound on the plainest disk.
int xDeviceCharacteristics(sqlite3_file*) { return 0; }
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    // Deleting the index file is a change on disk too.
    return realOf(f)->pMethods->xShmUnmap(realOf(f), state().cut ? 0 : deleteFlag);
}
// No memory-mapped reads: every read goes through xRead.
int xFetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

const sqlite3_io_methods kMethods = {
    3, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl,
    xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch, xUnfetch,
};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    State& s = state();
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->path = nullptr;
    file->base.pMethods = nullptr;
    if (s.cut && (flags & SQLITE_OPEN_CREATE)) return SQLITE_CANTOPEN;
    const int rc = s.real->xOpen(s.real, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    if (name) {
        file->path = new std::string(name);
        // What is on disk when a file is first opened has survived everything before.
        if (!s.durable.count(*file->path)) s.durable[*file->path] = readAll(*file->path);
    }
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
}
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    State& s = state();
    if (s.cut) return SQLITE_IOERR_DELETE;
    s.durable.erase(name);
    return s.real->xDelete(s.real, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return state().real->xAccess(state().real, name, flags, out); }
int vfsFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return state().real->xFullPathname(state().real, name, n, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) { return state().real->xDlOpen(state().real, name); }
void vfsDlError(sqlite3_vfs*, int n, char* out) { state().real->xDlError(state().real, n, out); }
void (*vfsDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return state().real->xDlSym(state().real, h, sym); }
void vfsDlClose(sqlite3_vfs*, void* h) { state().real->xDlClose(state().real, h); }
int vfsRandomness(sqlite3_vfs*, int n, char* out) { return state().real->xRandomness(state().real, n, out); }
int vfsSleep(sqlite3_vfs*, int us) { return state().real->xSleep(state().real, us); }
int vfsCurrentTime(sqlite3_vfs*, double* out) { return state().real->xCurrentTime(state().real, out); }
int vfsGetLastError(sqlite3_vfs*, int n, char* out) { return state().real->xGetLastError(state().real, n, out); }
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return state().real->xCurrentTimeInt64(state().real, out);
}

} // namespace

TestVfs& TestVfs::install() {
    static TestVfs instance;
    static sqlite3_vfs vfs = [] {
        sqlite3_initialize();
        State& s = state();
        s.real = sqlite3_vfs_find(nullptr);
        sqlite3_vfs v{};
        v.iVersion = 2;
        v.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
        v.mxPathname = s.real->mxPathname;
        v.zName = kName;
        v.xOpen = vfsOpen;
        v.xDelete = vfsDelete;
        v.xAccess = vfsAccess;
        v.xFullPathname = vfsFullPathname;
        v.xDlOpen = vfsDlOpen;
        v.xDlError = vfsDlError;
        v.xDlSym = vfsDlSym;
        v.xDlClose = vfsDlClose;
        v.xRandomness = vfsRandomness;
        v.xSleep = vfsSleep;
        v.xCurrentTime = vfsCurrentTime;
        v.xGetLastError = vfsGetLastError;
        v.xCurrentTimeInt64 = vfsCurrentTimeInt64;
        return v;
    }();
    static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    (void)registered;
    return instance;
}

void TestVfs::reset() {
    State fresh;
    fresh.real = state().real;
    state() = fresh;
}
void TestVfs::setWriteBudget(long long bytes) { state().budget = bytes; }

void TestVfs::armCut(long long n, std::uint64_t seed) {
    State& s = state();
    s.cutAt = s.operations + n;
    s.seed = seed;
}

bool TestVfs::hasCut() const { return state().cut; }
long long TestVfs::getOperationCount() const { return state().operations; }

void TestVfs::applyCut() {
    State& s = state();
    std::mt19937_64 rng(s.seed);
    for (const auto& [path, before] : s.durable) {
        std::error_code ec;
        if (!fs::exists(path, ec)) continue;
        const Bytes after = readAll(path);
        if (after == before) continue;
        const std::size_t span = std::max(before.size(), after.size());
        Bytes disk(span, 0);
        for (std::size_t at = 0; at < span; at += kSectorSize) {
            const std::size_t end = std::min(span, at + kSectorSize);
            auto slice = [&](const Bytes& b) {
                Bytes out(end - at, 0);
                for (std::size_t i = at; i < end && i < b.size(); ++i) out[i - at] = b[i];
                return out;
            };
            const Bytes old = slice(before), now = slice(after);
            Bytes chosen = old;
            if (old != now || before.size() < end || after.size() < end) {
                switch (rng() % 3) {
                case 0: chosen = now; break;
                case 1: chosen = old; break;
                default:
                    for (auto& byte : chosen) byte = static_cast<std::uint8_t>(rng());
                    break;
                }
            }
            std::copy(chosen.begin(), chosen.end(), disk.begin() + static_cast<std::ptrdiff_t>(at));
        }
        disk.resize(rng() % 2 ? before.size() : after.size());
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(disk.data()), static_cast<std::streamsize>(disk.size()));
        fs::remove(path + "-shm", ec);
    }
    // Index files of logs that were never written are stale after a boot as well.
    for (const auto& [path, bytes] : s.durable) {
        std::error_code ec;
        fs::remove(path + "-shm", ec);
    }
    s.durable.clear();
    s.cut = false;
    s.cutAt = -1;
}

} // namespace test_support
