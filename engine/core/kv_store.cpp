#include "engine/core/kv_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace eng {

namespace {

namespace fs = std::filesystem;

// Opening happens before the first frame, so it may wait for another program to let go
// of the file; a commit happens inside a frame and must not hold it up: a busy file makes
// the commit fail at once, and its change waits in memory for the next try.
constexpr int kOpenBusyTimeoutMs = 2000;
constexpr int kCommitBusyTimeoutMs = 4;

// How each value's kind is tagged in the "type" column; the numbers are stored, never renumber.
enum class StoredType : int { Bool = 1, Int = 2, Double = 3, String = 4, Bytes = 5 };

// Companion files SQLite keeps next to a database; they move with it when it is kept aside.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};
constexpr int kMaxKeptNames = 1000; // kept sets of one second before giving up on a name

bool isDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

enum class OpenResult { Ok, Damaged, Failed };

bool isStorable(const Value& v) {
    switch (v.getType()) {
    case Value::Type::Bool:
    case Value::Type::Int:
    case Value::Type::Double:
    case Value::Type::String:
    case Value::Type::Bytes: return true;
    default: return false;
    }
}

// Whether this process may write there, by its effective ids (what an open would use).
bool isWritable(const std::string& path) {
#ifdef __EMSCRIPTEN__
    return ::access(path.c_str(), W_OK) == 0; // the page's storage: one user, no set-id
#else
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
#endif
}

// A path inside an SQLite URI: the characters a URI gives a meaning to are escaped.
std::string uriPath(const std::string& path) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// A rename is only durable once its folder's entry is synced.
void syncFolder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool bindKey(sqlite3_stmt* stmt, int index, const std::string& key) {
    if (key.size() > static_cast<std::size_t>(INT_MAX)) return false;
    return sqlite3_bind_text(stmt, index, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

// Binds the type tag and the value; false for kinds the store does not keep.
bool bindValue(sqlite3_stmt* stmt, const Value& v) {
    int rc = SQLITE_MISUSE;
    switch (v.getType()) {
    case Value::Type::Bool:
        sqlite3_bind_int(stmt, 2, static_cast<int>(StoredType::Bool));
        rc = sqlite3_bind_int(stmt, 3, v.asBool() ? 1 : 0);
        break;
    case Value::Type::Int:
        sqlite3_bind_int(stmt, 2, static_cast<int>(StoredType::Int));
        rc = sqlite3_bind_int64(stmt, 3, v.asInt64());
        break;
    case Value::Type::Double:
        sqlite3_bind_int(stmt, 2, static_cast<int>(StoredType::Double));
        rc = sqlite3_bind_double(stmt, 3, v.asDouble());
        break;
    case Value::Type::String: {
        const std::string s = v.asString();
        if (s.size() > static_cast<std::size_t>(INT_MAX)) return false;
        sqlite3_bind_int(stmt, 2, static_cast<int>(StoredType::String));
        rc = sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        break;
    }
    case Value::Type::Bytes: {
        const Bytes& b = v.asBytes();
        if (b.size() > static_cast<std::size_t>(INT_MAX)) return false;
        sqlite3_bind_int(stmt, 2, static_cast<int>(StoredType::Bytes));
        // A zero-length blob with a null pointer would bind NULL; keep it an empty blob.
        rc = sqlite3_bind_zeroblob(stmt, 3, 0);
        if (!b.empty()) rc = sqlite3_bind_blob(stmt, 3, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: return false;
    }
    return rc == SQLITE_OK;
}

Value readColumn(sqlite3_stmt* stmt) {
    const int tag = sqlite3_column_int(stmt, 0);
    switch (static_cast<StoredType>(tag)) {
    case StoredType::Bool: return Value(sqlite3_column_int64(stmt, 1) != 0);
    case StoredType::Int: return Value(static_cast<std::int64_t>(sqlite3_column_int64(stmt, 1)));
    case StoredType::Double: return Value(sqlite3_column_double(stmt, 1));
    case StoredType::Bytes: {
        const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, 1));
        const int n = sqlite3_column_bytes(stmt, 1);
        return Value(p ? Bytes(p, p + n) : Bytes());
    }
    case StoredType::String:
    default: {
        // An unknown tag is read as text: the loosest reading, never a crash.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const int n = sqlite3_column_bytes(stmt, 1);
        return Value(p ? std::string(p, static_cast<std::size_t>(n)) : std::string());
    }
    }
}

} // namespace

struct KeyValueStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* getStmt = nullptr;
    sqlite3_stmt* putStmt = nullptr;
    sqlite3_stmt* removeStmt = nullptr;
    std::string path;
    std::string notice;
    std::string lastError;
    bool failReads = false;     // the test seams of failReadsForTests
    std::string failMoveOf;     // and failMoveForTests
    std::string vfs;            // and useVfsForTests

    // Changes not yet committed, by key; none: the key was removed.
    std::map<std::string, std::optional<Value>> pending;
    std::string problem; // why changes are not being saved, for the player; empty: they are
    KeyValueStore::SaveChange untold = KeyValueStore::SaveChange::None;
    std::string readOnly; // non-empty: opened for reading only, and why (for the player)
    bool readLog = false; // read-only, through the log the last game left
    bool inMemory = false;

    using SaveChange = KeyValueStore::SaveChange;
    void noteFailure(const std::string& why) {
        if (problem.empty()) untold = untold == SaveChange::Resumed ? SaveChange::None : SaveChange::Stopped;
        problem = why;
    }
    void noteSuccess() {
        if (problem.empty()) return;
        problem.clear();
        untold = untold == SaveChange::Stopped ? SaveChange::None : SaveChange::Resumed;
    }

    // The failure of a commit in the player's words.
    std::string inPlayersWords(int rc) const {
        switch (rc & 0xff) {
        case SQLITE_FULL: return "the disk is full";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "another program is using the save file " + path;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN: return "the save file " + path + " cannot be written";
        default: return "the save file " + path + " cannot be written (" + sqlite3_errstr(rc) + ")";
        }
    }

    std::string fail(const std::string& what) {
        lastError = fs::path(path).filename().string() + ": " + what;
        if (db) lastError += ": " + std::string(sqlite3_errmsg(db));
        return lastError;
    }

    void closeDb() {
        sqlite3_finalize(getStmt);
        sqlite3_finalize(putStmt);
        sqlite3_finalize(removeStmt);
        getStmt = putStmt = removeStmt = nullptr;
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    // Runs a statement that may return rows; the first column of the first row goes to
    // firstRow. Returns the final SQLite code.
    int run(const char* sql, std::string* firstRow = nullptr) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        bool first = true;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (first && firstRow) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                *firstRow = t ? t : "";
            }
            first = false;
        }
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Checks that the database holds exactly our table, or nothing yet.
    OpenResult checkSchema() {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('kv') ORDER BY cid", -1, &stmt, nullptr) !=
            SQLITE_OK)
            return isDamageCode(sqlite3_errcode(db)) ? OpenResult::Damaged : OpenResult::Failed;
        std::string columns;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            columns += std::string(t ? t : "") + ",";
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return isDamageCode(rc) ? OpenResult::Damaged : OpenResult::Failed;
        if (columns == "key,type,value,") return OpenResult::Ok;
        if (!columns.empty()) return OpenResult::Damaged;

        // No table of ours: a new file is fine, somebody else's database is not ours to reuse.
        std::string count;
        rc = run("SELECT count(*) FROM sqlite_schema", &count);
        if (rc != SQLITE_OK) return isDamageCode(rc) ? OpenResult::Damaged : OpenResult::Failed;
        return count == "0" ? OpenResult::Ok : OpenResult::Damaged;
    }

    OpenResult tryOpen(std::string* why) {
        // A file that may not be written is read with its log where the log and its
        // index are there (a game killed before it could fold the log in), else as
        // immutable: no lock, log or index file, none of which a read-only folder can get.
        std::string name = path;
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        if (inMemory) {
            name = ":memory:";
        } else if (!readOnly.empty()) {
            name = "file:" + uriPath(path) + (readLog ? "?mode=ro" : "?immutable=1");
            flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        }
        int rc = sqlite3_open_v2(name.c_str(), &db, flags, vfs.empty() ? nullptr : vfs.c_str());
        if (rc != SQLITE_OK) {
            *why = fail("could not open");
            return isDamageCode(rc) ? OpenResult::Damaged : OpenResult::Failed;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
        // While we do not yet trust the file, closing must not checkpoint a write-ahead log
        // into it: a damaged file is kept aside with its bytes as they were.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        std::string check;
        rc = run("PRAGMA quick_check", &check);
        if (rc != SQLITE_OK || check != "ok") {
            *why = fail(rc == SQLITE_OK ? "failed its check (" + check + ")" : "could not be checked");
            return (rc == SQLITE_OK || isDamageCode(rc)) ? OpenResult::Damaged : OpenResult::Failed;
        }
        const OpenResult schema = checkSchema();
        if (schema != OpenResult::Ok) {
            *why = fail("does not hold the game's table");
            return schema;
        }

        if (!readOnly.empty()) return prepareReading(why);

        // Write-ahead log with FULL sync: each commit syncs the log once before returning,
        // which is durable across a crash or power loss and needs fewer syncs per set than
        // a rollback journal (journal, database and folder each synced). NORMAL would not
        // sync at each commit: a power cut could take back a change already reported saved.
        std::string mode;
        // Where the log cannot be used (some file systems), the rollback journal needs
        // EXTRA to sync the folder too, or a commit could vanish with the power.
        if (run("PRAGMA journal_mode=WAL", &mode) != SQLITE_OK ||
            run(mode == "wal" ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=EXTRA") != SQLITE_OK ||
            run("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)") !=
                SQLITE_OK) {
            *why = fail("could not be prepared");
            return isDamageCode(sqlite3_errcode(db)) ? OpenResult::Damaged : OpenResult::Failed;
        }
        if (sqlite3_prepare_v2(db, "SELECT type, value FROM kv WHERE key = ?1", -1, &getStmt, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)", -1, &putStmt,
                               nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, "DELETE FROM kv WHERE key = ?1", -1, &removeStmt, nullptr) != SQLITE_OK) {
            *why = fail("could not be prepared");
            return OpenResult::Failed;
        }
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        sqlite3_busy_timeout(db, kCommitBusyTimeoutMs);
        return OpenResult::Ok;
    }

    // A read-only file that holds no table yet reads as an empty store.
    OpenResult prepareReading(std::string* why) {
        if (sqlite3_prepare_v2(db, "SELECT type, value FROM kv WHERE key = ?1", -1, &getStmt, nullptr) == SQLITE_OK)
            return OpenResult::Ok;
        closeDb();
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            run("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)") != SQLITE_OK ||
            sqlite3_prepare_v2(db, "SELECT type, value FROM kv WHERE key = ?1", -1, &getStmt, nullptr) != SQLITE_OK) {
            *why = fail("could not be read");
            return OpenResult::Failed;
        }
        return OpenResult::Ok;
    }

    void moveFile(const std::string& from, const std::string& to, std::error_code& ec) const {
        if (!failMoveOf.empty() && fs::path(from).filename() == failMoveOf) {
            ec = std::make_error_code(std::errc::io_error);
            return;
        }
        fs::rename(from, to, ec);
    }

    // Moves the damaged file aside together with its companions, the companions first: a
    // log left beside a fresh file of the same name would be replayed into it. When any
    // move fails, what moved goes back and nothing may be opened over the files (false;
    // why names them). On success keptPath is the main file's new name.
    bool moveAside(std::string* keptPath, std::string* why) {
        const std::string name = fs::path(path).filename().string();
        const std::string folder = fs::path(path).parent_path().string();
        std::vector<std::string> suffixes; // the files of the set, main file last
        for (const char* suffix : kCompanionSuffixes) {
            std::error_code ec;
            if (fs::exists(path + suffix, ec) || ec) suffixes.push_back(suffix);
        }
        suffixes.push_back("");
        std::string files;
        for (const std::string& suffix : suffixes) files += (files.empty() ? "" : ", ") + name + suffix;

        // Kept names must not meet an older kept set, nor any of its companions.
        const std::string base = path + ".damaged-" + timestamp();
        std::string target = base;
        auto taken = [](const std::string& candidate) {
            std::error_code ec;
            if (fs::exists(candidate, ec) || ec) return true;
            for (const char* suffix : kCompanionSuffixes)
                if (fs::exists(candidate + suffix, ec) || ec) return true;
            return false;
        };
        for (int n = 2; taken(target) && n <= kMaxKeptNames; ++n) target = base + "-" + std::to_string(n);
        if (taken(target)) {
            *why = name + " is damaged and no free name was found to set it aside in " + folder +
                   "; nothing was opened over " + files;
            return false;
        }

        std::vector<std::string> moved;
        for (const std::string& suffix : suffixes) {
            std::error_code ec;
            moveFile(path + suffix, target + suffix, ec);
            if (!ec) {
                moved.push_back(suffix);
                continue;
            }
            *why = name + " is damaged and could not be set aside (moving " + name + suffix + ": " + ec.message() +
                   "); nothing was opened over " + files + " in " + folder;
            // Back under the original names, so that the set stays together.
            for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
                std::error_code back;
                moveFile(target + *it, path + *it, back);
                if (back) *why += "; " + name + *it + " is now " + fs::path(target + *it).filename().string();
            }
            syncFolder(folder);
            return false;
        }
        syncFolder(folder);
        *keptPath = target;
        return true;
    }

    ReadStatus read(const std::string& key, Value* out) {
        if (const auto it = pending.find(key); it != pending.end() && getStmt) {
            if (!it->second) return ReadStatus::Absent;
            *out = *it->second;
            return ReadStatus::Found;
        }
        if (!getStmt) {
            lastError = "the store is not open";
            return ReadStatus::Failed;
        }
        if (!bindKey(getStmt, 1, key)) {
            fail("cannot read '" + key + "'");
            return ReadStatus::Failed;
        }
        ReadStatus status = ReadStatus::Absent;
        const int rc = failReads ? SQLITE_IOERR : sqlite3_step(getStmt);
        if (rc == SQLITE_ROW) {
            *out = readColumn(getStmt);
            status = ReadStatus::Found;
        } else if (rc != SQLITE_DONE) {
            fail("could not read '" + key + "'");
            status = ReadStatus::Failed;
        }
        sqlite3_reset(getStmt);
        sqlite3_clear_bindings(getStmt);
        return status;
    }

    std::optional<Value> find(const std::string& key) {
        Value v;
        if (read(key, &v) != ReadStatus::Found) return std::nullopt;
        return v;
    }

    // One statement of a commit; the SQLite code (SQLITE_DONE when it worked).
    int put(const std::string& key, const std::optional<Value>& v) {
        sqlite3_stmt* stmt = v ? putStmt : removeStmt;
        if (!bindKey(stmt, 1, key) || (v && !bindValue(stmt, *v))) {
            sqlite3_clear_bindings(stmt);
            return SQLITE_TOOBIG;
        }
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc;
    }

    // Adds changes to the unsaved ones and commits them all; false leaves them unsaved.
    bool commit(const std::map<std::string, std::optional<Value>>& changes) {
        if (!db) {
            lastError = "the store is not open";
            return false;
        }
        for (const auto& [key, value] : changes)
            if (value && !isStorable(*value)) {
                fail("cannot store '" + key + "' (" + Value::typeName(value->getType()) + ")");
                return false;
            }
        for (const auto& [key, value] : changes) pending[key] = value;
        return flush();
    }

    // One transaction with every unsaved change: all of them are saved or none.
    bool flush() {
        if (pending.empty()) return true;
        if (!readOnly.empty()) {
            lastError = readOnly;
            noteFailure(readOnly);
            return false;
        }
        int rc = run("BEGIN IMMEDIATE");
        std::string doing = "could not start saving";
        if (rc == SQLITE_OK) {
            for (const auto& [key, value] : pending) {
                rc = put(key, value);
                if (rc != SQLITE_DONE) {
                    doing = "could not save '" + key + "'";
                    break;
                }
                rc = SQLITE_OK;
            }
        }
        if (rc == SQLITE_OK) {
            rc = run("COMMIT");
            doing = "could not commit";
        }
        if (rc != SQLITE_OK) {
            const std::string why = fail(doing);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            lastError = why;
            noteFailure(inPlayersWords(rc));
            return false;
        }
        pending.clear();
        lastError.clear();
        noteSuccess();
        return true;
    }
};

KeyValueStore& KeyValueStore::getInstance() {
    static KeyValueStore instance;
    return instance;
}

KeyValueStore::KeyValueStore() : impl_(new Impl) {}

KeyValueStore::~KeyValueStore() {
    close();
    delete impl_;
}

bool KeyValueStore::open(const std::string& dir, const std::string& fileName, std::string* error) {
    close();
    Impl& s = *impl_;
    s.lastError.clear();
    auto giveUp = [&](const std::string& why) {
        s.closeDb();
        s.path.clear();
        s.readOnly.clear();
        s.lastError = why;
        if (error) *error = why;
        return false;
    };

    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return giveUp("could not create the save folder " + dir + ": " + ec.message());
    if (fileName.empty() || fs::path(fileName).has_parent_path())
        return giveUp("the store's file name must be a plain name, not '" + fileName + "'");
    s.path = (fs::path(dir) / fileName).string();

    // The save can still be read where it cannot be written: the game plays on in memory
    // and tells the player, rather than refusing to start.
    const bool fileExists = fs::exists(s.path, ec);
    if (!isWritable(dir)) s.readOnly = "the save folder " + dir + " is read-only";
    else if (fileExists && !isWritable(s.path)) s.readOnly = "the save file " + s.path + " is read-only";
    if (!s.readOnly.empty() && !fileExists) s.inMemory = true;
    s.readLog = !s.readOnly.empty() && fileExists && fs::file_size(s.path + "-wal", ec) > 0 && !ec &&
                fs::exists(s.path + "-shm", ec);

    std::string why;
    OpenResult r = s.tryOpen(&why);
    if (r == OpenResult::Failed && s.readLog) {
        // The log cannot be read without its index: the file alone, as of its last fold.
        s.closeDb();
        s.readLog = false;
        r = s.tryOpen(&why);
    }
    if (r == OpenResult::Damaged) {
        s.closeDb();
        std::string kept;
        if (!s.moveAside(&kept, &why)) return giveUp(why);
        r = s.tryOpen(&why);
        if (r == OpenResult::Ok)
            s.notice = "Your saved progress could not be read, so a new save was started. "
                       "The old save file was kept as " +
                       kept + ".";
    }
    if (r != OpenResult::Ok) return giveUp(why);
    if (!s.readOnly.empty()) s.noteFailure(s.readOnly);
    s.lastError.clear();
    return true;
}

bool KeyValueStore::openInMemory() {
    close();
    Impl& s = *impl_;
    s.inMemory = true;
    s.path = ":memory:";
    std::string why;
    if (s.tryOpen(&why) == OpenResult::Ok) return true;
    s.closeDb();
    s.inMemory = false;
    s.path.clear();
    return false;
}

void KeyValueStore::close() {
    Impl& s = *impl_;
    // The last chance for changes that could not be saved before.
    if (s.db) s.flush();
    s.closeDb();
    s.path.clear();
    s.notice.clear();
    s.pending.clear();
    s.problem.clear();
    s.untold = SaveChange::None;
    s.readOnly.clear();
    s.readLog = false;
    s.inMemory = false;
}

bool KeyValueStore::isOpen() const { return impl_->db != nullptr; }
const std::string& KeyValueStore::getPath() const { return impl_->path; }
const std::string& KeyValueStore::getRecoveryNotice() const { return impl_->notice; }
const std::string& KeyValueStore::getLastError() const { return impl_->lastError; }
void KeyValueStore::failReadsForTests(bool fail) { impl_->failReads = fail; }
void KeyValueStore::failMoveForTests(const std::string& fileName) { impl_->failMoveOf = fileName; }
void KeyValueStore::useVfsForTests(const std::string& vfsName) { impl_->vfs = vfsName; }

bool KeyValueStore::hasUnsavedChanges() const { return !impl_->pending.empty(); }
bool KeyValueStore::retryPending() { return impl_->db ? impl_->flush() : impl_->pending.empty(); }
const std::string& KeyValueStore::getSaveProblem() const { return impl_->problem; }
KeyValueStore::SaveChange KeyValueStore::takeSaveChange() { return std::exchange(impl_->untold, SaveChange::None); }

ReadStatus KeyValueStore::read(const std::string& key, Value* out) const { return impl_->read(key, out); }

ReadStatus KeyValueStore::readBytes(const std::string& key, Bytes* out) const {
    Value v;
    const ReadStatus status = impl_->read(key, &v);
    if (status != ReadStatus::Found) return status;
    if (v.getType() == Value::Type::Bytes) {
        *out = v.asBytes();
    } else {
        const std::string text = v.asString();
        *out = Bytes(text.begin(), text.end());
    }
    return status;
}

bool KeyValueStore::getBool(const std::string& key, bool def) const {
    const auto v = impl_->find(key);
    return v ? v->asBool() : def;
}

int KeyValueStore::getInt(const std::string& key, int def) const {
    const auto v = impl_->find(key);
    return v ? v->asInt() : def;
}

double KeyValueStore::getDouble(const std::string& key, double def) const {
    const auto v = impl_->find(key);
    return v ? v->asDouble() : def;
}

std::string KeyValueStore::getString(const std::string& key, const std::string& def) const {
    const auto v = impl_->find(key);
    if (!v) return def;
    if (v->getType() == Value::Type::Bytes) return std::string(v->asBytes().begin(), v->asBytes().end());
    return v->asString();
}

std::optional<Bytes> KeyValueStore::getBytes(const std::string& key) const {
    Bytes out;
    if (readBytes(key, &out) != ReadStatus::Found) return std::nullopt;
    return out;
}

bool KeyValueStore::has(const std::string& key) const { return impl_->find(key).has_value(); }

bool KeyValueStore::setBool(const std::string& key, bool v) { return impl_->commit({{key, Value(v)}}); }
bool KeyValueStore::setInt(const std::string& key, int v) { return impl_->commit({{key, Value(v)}}); }
bool KeyValueStore::setDouble(const std::string& key, double v) { return impl_->commit({{key, Value(v)}}); }
bool KeyValueStore::setString(const std::string& key, const std::string& v) { return impl_->commit({{key, Value(v)}}); }
bool KeyValueStore::setBytes(const std::string& key, const Bytes& v) { return impl_->commit({{key, Value(v)}}); }
bool KeyValueStore::remove(const std::string& key) { return impl_->commit({{key, std::nullopt}}); }

bool KeyValueStore::setValues(const ValueMap& entries) {
    std::map<std::string, std::optional<Value>> changes;
    for (const auto& [key, value] : entries) changes[key] = value;
    return impl_->commit(changes);
}

} // namespace eng
