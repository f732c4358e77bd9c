// TestVfs: an SQLite VFS over the system's default one, for tests of what a disk can do
// to the store. It can refuse writes once a budget of bytes is spent (a full disk), and
// cut the power: writes since each file's last sync are kept apart, and at the cut every
// sector they touched is, independently and in any combination, written, left as it was
// or garbled, after which the files are as a machine would find them on the next boot.
// Register it once with install(); stores opt in through KeyValueStore::useVfsForTests.
#pragma once

#include <cstdint>
#include <string>

namespace test_support {

class TestVfs {
public:
    static constexpr const char* kName = "kunoichi-test";
    static constexpr int kSectorSize = 512; // what a cut garbles or drops at a time

    // Registers the VFS (once; not as the default) and returns it.
    static TestVfs& install();

    // Back to a disk that works: no budget, no cut armed, nothing kept apart, counts at 0.
    void reset();

    // Writes that would take the bytes written from now on past budget fail with
    // SQLITE_FULL, as on a disk that fills; -1: no limit.
    void setWriteBudget(long long bytes);

    // The power goes at the n-th write or sync from now (1: the next one). That call and
    // every later write, sync, truncation or deletion fails, as the machine is off.
    void armCut(long long n, std::uint64_t seed);
    bool hasCut() const;
    // Writes and syncs made since reset() (to choose where a cut goes).
    long long getOperationCount() const;
    // The files as the next boot finds them: for each file written since its last sync,
    // every sector that differs is kept, put back or garbled, the length is one of the
    // two, and the shared-memory index files are gone. Call once the store is closed.
    void applyCut();

private:
    TestVfs() = default;
};

} // namespace test_support
