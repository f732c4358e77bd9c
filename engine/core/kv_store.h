// KeyValueStore: the persistent key-value store of settings and progress, on SQLite.
// Every set returns true only once its value is durably committed, so a crash or a power
// cut right after a set never loses it. A set that cannot be committed (a full disk, a
// file another program holds, a read-only folder) keeps its change in memory, where reads
// see it, and the next set or retryPending() commits it. No set waits on another
// program's lock for longer than a few milliseconds (open, before the first frame, may
// wait up to two seconds). Main thread only.
// Stored kinds: bool, integer (64-bit), real, text, bytes; keys are any text.
#pragma once

#include <optional>
#include <string>

#include "engine/core/value.h"

namespace eng {

// What one read found. A failed read (a busy database, an I/O error, a closed store)
// says nothing about what is stored: whoever would write on Absent must not on Failed.
enum class ReadStatus { Found, Absent, Failed };

class KeyValueStore {
public:
    static KeyValueStore& getInstance();

    // Opens (creating if needed) the store file fileName (for example "game.db") in dir,
    // creating dir. A file that is not a sound database is moved aside with its
    // companions (renamed with a timestamp, never deleted), a fresh store is made, and
    // getRecoveryNotice() tells the player. Returns false only when no store can be
    // opened at all (error says why); the getters then give their defaults and setters
    // return false.
    // A folder (or file) that can be read but not written is opened for reading: every
    // change stays in memory and getSaveProblem() names the folder as read-only.
    bool open(const std::string& dir, const std::string& fileName, std::string* error = nullptr);
    // A store that lives in memory only and starts empty: nothing is read from or written
    // to disk (a replay).
    bool openInMemory();
    void close();
    bool isOpen() const;
    // Full path of the open database file; empty when closed.
    const std::string& getPath() const;

    // Non-empty after open() had to move a damaged file aside: a sentence for the player.
    const std::string& getRecoveryNotice() const;

    // Reads that tell a value, no value and a failure apart; *out is set only when Found.
    ReadStatus read(const std::string& key, Value* out) const;
    // As read(), with the value as bytes (a value of another kind gives its text's bytes).
    ReadStatus readBytes(const std::string& key, Bytes* out) const;

    // Getters give def when the key is absent, the store is closed or the read failed (use
    // read() where that difference matters); a stored value of another type is converted
    // as Value converts.
    bool getBool(const std::string& key, bool def = false) const;
    int getInt(const std::string& key, int def = 0) const;
    double getDouble(const std::string& key, double def = 0.0) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    std::optional<Bytes> getBytes(const std::string& key) const; // none: absent or failed
    bool has(const std::string& key) const;                         // false: absent or failed

    // Each set is one committed transaction; false when it could not be made durable.
    bool setBool(const std::string& key, bool v);
    bool setInt(const std::string& key, int v);
    bool setDouble(const std::string& key, double v);
    bool setString(const std::string& key, const std::string& v);
    bool setBytes(const std::string& key, const Bytes& v);
    bool remove(const std::string& key);
    // Sets every entry in one committed transaction: all of them or none. Entries must
    // be bool, integer, real, text or bytes; any other kind refuses the whole batch.
    bool setValues(const ValueMap& entries);

    // Why the last failed open, read or set failed (names the file); empty after a
    // successful open or set.
    const std::string& getLastError() const;

    // Changes made but not yet committed (they live in memory; reads see them).
    bool hasUnsavedChanges() const;
    // Commits the unsaved changes, if any; true when nothing is left unsaved.
    bool retryPending();
    // Why changes are not being saved, in words for the player ("the disk is full"); empty
    // while every change is saved.
    const std::string& getSaveProblem() const;
    // What the player has not been told yet: that saving stopped, or that it works again.
    // Handed out once; a stop and a recovery that nobody was told of cancel out.
    enum class SaveChange { None, Stopped, Resumed };
    SaveChange takeSaveChange();

    // For tests: the registered SQLite VFS that the next open() uses; empty: the default.
    void useVfsForTests(const std::string& vfsName);

    // For tests: while on, every read fails as on a busy database or a failing disk.
    void failReadsForTests(bool fail);
    // For tests: moving the file of that name in the save folder (for example
    // "game.db-wal") fails as on a failing disk; empty: every move works.
    void failMoveForTests(const std::string& fileName);

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

private:
    KeyValueStore();
    struct Impl;
    Impl* impl_;
};

} // namespace eng
