#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "engine/core/kv_store.h"
#include "engine/core/save_dir.h"

namespace fs = std::filesystem;
using eng::Bytes;
using eng::KeyValueStore;

namespace {

constexpr const char* kFile = "store.db"; // the store's file in each test's folder

Bytes readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Each test gets its own folder and leaves the shared store closed.
class KvStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "kunoichi-kv-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        ASSERT_TRUE(store().open(dir_.string(), kFile));
    }
    void TearDown() override {
        store().failReadsForTests(false);
        store().failMoveForTests("");
        store().close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static KeyValueStore& store() { return KeyValueStore::getInstance(); }
    fs::path dbPath() const { return dir_ / kFile; }
    void reopen() {
        store().close();
        ASSERT_TRUE(store().open(dir_.string(), kFile));
    }
    // The database files in the folder whose names mark them as kept aside (their
    // companions, when any, sit next to them with "-wal" / "-shm" appended).
    std::vector<fs::path> keptFiles(bool withCompanions = false) const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            const bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            if (name.starts_with("store.db.damaged-") && (withCompanions || !companion)) out.push_back(e.path());
        }
        return out;
    }

    fs::path dir_;
};

TEST_F(KvStoreTest, EveryKindRoundTripsConvertsLooselyAndSurvivesReopen) {
    struct Case {
        const char* key;
        std::function<bool()> set;
        bool asBool;
        int asInt;
        double asDouble;
        std::string asString;
    };
    const Case cases[] = {
        {"KEY_BOOL", [] { return store().setBool("KEY_BOOL", true); }, true, 1, 1.0, "true"},
        {"KEY_INT", [] { return store().setInt("KEY_INT", -1200); }, true, -1200, -1200.0, "-1200"},
        {"KEY_INT_MAX", [] { return store().setInt("KEY_INT_MAX", INT32_MAX); }, true, INT32_MAX, 2147483647.0,
         "2147483647"},
        {"KEY_DOUBLE", [] { return store().setDouble("KEY_DOUBLE", 120.7); }, true, 120, 120.7, "120.7"},
        {"KEY_TEXT_NUM", [] { return store().setString("KEY_TEXT_NUM", "12"); }, true, 12, 12.0, "12"},
        {"KEY_TEXT_FALSE", [] { return store().setString("KEY_TEXT_FALSE", "false"); }, false, 0, 0.0, "false"},
        {"KEY_TEXT_EMPTY", [] { return store().setString("KEY_TEXT_EMPTY", ""); }, false, 0, 0.0, ""},
        {"KEY_BYTES", [] { return store().setBytes("KEY_BYTES", Bytes{'4', '2'}); }, false, 0, 0.0, "42"},
    };
    for (const auto& c : cases) ASSERT_TRUE(c.set()) << c.key << ": " << store().getLastError();
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (pass ? " after reopen" : ""));
            EXPECT_TRUE(store().has(c.key));
            EXPECT_EQ(store().getBool(c.key, !c.asBool), c.asBool);
            EXPECT_EQ(store().getInt(c.key, 99), c.asInt);
            EXPECT_DOUBLE_EQ(store().getDouble(c.key, 99.0), c.asDouble);
            EXPECT_EQ(store().getString(c.key, "def"), c.asString);
        }
        reopen();
    }
}

TEST_F(KvStoreTest, BytesKeepEveryByteIncludingZerosAndEmpty) {
    Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    ASSERT_TRUE(store().setBytes("KEY_ALL", all));
    ASSERT_TRUE(store().setBytes("KEY_EMPTY", {}));
    reopen();
    EXPECT_EQ(store().getBytes("KEY_ALL"), all);
    ASSERT_TRUE(store().getBytes("KEY_EMPTY").has_value());
    EXPECT_TRUE(store().getBytes("KEY_EMPTY")->empty());
    EXPECT_FALSE(store().getBytes("KEY_ABSENT").has_value());
}

TEST_F(KvStoreTest, AbsentKeysAndClosedStoreGiveDefaults) {
    ASSERT_TRUE(store().setInt("KEY_X", 5));
    ASSERT_TRUE(store().remove("KEY_X"));
    EXPECT_FALSE(store().has("KEY_X"));
    EXPECT_EQ(store().getInt("KEY_X", 7), 7);

    store().close();
    EXPECT_FALSE(store().isOpen());
    EXPECT_TRUE(store().getPath().empty());
    EXPECT_EQ(store().getInt("KEY_X", 3), 3);
    EXPECT_EQ(store().getString("KEY_X", "d"), "d");
    EXPECT_FALSE(store().setInt("KEY_X", 1));
    EXPECT_FALSE(store().getLastError().empty());
}

TEST_F(KvStoreTest, ReadsTellAValueNoValueAndAFailureApart) {
    using eng::ReadStatus;
    ASSERT_TRUE(store().setInt("KEY_SET", 5));
    ASSERT_TRUE(store().setString("KEY_TEXT", "ab"));
    struct Case {
        const char* what;
        const char* key;
        bool failing; // every read fails, as on a busy database or a failing disk
        bool closed;
        ReadStatus want;
        int asInt;          // what getInt(key, 7) gives
        Bytes asBytes;      // what readBytes gives when Found
    };
    const Case cases[] = {
        {"a value", "KEY_SET", false, false, ReadStatus::Found, 5, {'5'}},
        {"text as bytes", "KEY_TEXT", false, false, ReadStatus::Found, 0, {'a', 'b'}},
        {"no value", "KEY_NONE", false, false, ReadStatus::Absent, 7, {}},
        {"a failing read of a value", "KEY_SET", true, false, ReadStatus::Failed, 7, {}},
        {"a failing read of no value", "KEY_NONE", true, false, ReadStatus::Failed, 7, {}},
        {"a closed store", "KEY_SET", false, true, ReadStatus::Failed, 7, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.closed) store().close();
        store().failReadsForTests(c.failing);
        eng::Value v("untouched");
        EXPECT_EQ(store().read(c.key, &v), c.want);
        if (c.want != ReadStatus::Found) {
            EXPECT_EQ(v.asString(), "untouched");
        }
        Bytes b{'x'};
        EXPECT_EQ(store().readBytes(c.key, &b), c.want);
        EXPECT_EQ(b, c.want == ReadStatus::Found ? c.asBytes : Bytes{'x'});
        EXPECT_EQ(store().getInt(c.key, 7), c.asInt);
        if (c.want == ReadStatus::Failed) {
            const std::string why = store().getLastError();
            EXPECT_TRUE(why.find(c.key) != std::string::npos || why.find("not open") != std::string::npos) << why;
        }
        store().failReadsForTests(false);
        if (c.closed) reopen();
    }
}

TEST_F(KvStoreTest, KeysWithSqlMetacharactersAreStoredLiterally) {
    const std::string keys[] = {
        "it's", "\"quoted\"", "x'); DROP TABLE kv; --", "%", "_", "a%", "KEY_A", "KEY_", "", "with space",
        "semi;colon", "back\\slash", std::string("nul\0byte", 8), "ünïcode",
    };
    for (std::size_t i = 0; i < std::size(keys); ++i)
        ASSERT_TRUE(store().setInt(keys[i], static_cast<int>(i) + 1)) << store().getLastError();
    reopen();
    for (std::size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(store().getInt(keys[i], -1), static_cast<int>(i) + 1) << keys[i];
    EXPECT_FALSE(store().has("KEY_B")); // "_" and "%" are not patterns
    EXPECT_FALSE(store().has("nul"));
}

TEST_F(KvStoreTest, BatchIsAllOrNothing) {
    ASSERT_TRUE(store().setInt("KEY_A", 1));
    const eng::ValueMap bad{{"KEY_A", eng::Value(2)}, {"KEY_B", eng::Value(eng::ValueMap{})}};
    EXPECT_FALSE(store().setValues(bad));
    EXPECT_EQ(store().getInt("KEY_A"), 1);
    EXPECT_FALSE(store().has("KEY_B"));

    const eng::ValueMap good{{"KEY_A", eng::Value(2)}, {"KEY_B", eng::Value(Bytes{1, 2})}};
    ASSERT_TRUE(store().setValues(good));
    reopen();
    EXPECT_EQ(store().getInt("KEY_A"), 2);
    EXPECT_EQ(store().getBytes("KEY_B"), (Bytes{1, 2}));
}

TEST_F(KvStoreTest, ValueSetByAProcessKilledRightAfterTheSetIsKept) {
    store().close(); // the child must not share an open connection with the parent
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        KeyValueStore& s = KeyValueStore::getInstance();
        const bool ok = s.open(dir_.string(), kFile) && s.setString("KEY_CRASH", "kept") && s.setInt("KEY_COUNT", 41) &&
                        s.setInt("KEY_COUNT", 42);
        const char status = ok ? 'y' : 'n';
        if (write(ready[1], &status, 1) != 1) _exit(3);
        for (;;) pause(); // wait for the kill with the connection still open
    }
    close(ready[1]);
    char status = 0;
    ASSERT_EQ(read(ready[0], &status, 1), 1);
    close(ready[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int wstatus = 0;
    ASSERT_EQ(waitpid(child, &wstatus, 0), child);
    ASSERT_TRUE(WIFSIGNALED(wstatus));
    ASSERT_EQ(status, 'y');

    ASSERT_TRUE(store().open(dir_.string(), kFile));
    EXPECT_EQ(store().getString("KEY_CRASH"), "kept");
    EXPECT_EQ(store().getInt("KEY_COUNT"), 42);
    EXPECT_TRUE(store().getRecoveryNotice().empty());
}

TEST_F(KvStoreTest, DamagedFileIsKeptAsideAndAFreshStoreOpens) {
    // A real database with enough rows to span many pages, to be cut short.
    const std::string big(3000, 'x');
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(store().setString("KEY_" + std::to_string(i), big));
    store().close();
    const Bytes real = readFile(dbPath());
    ASSERT_GT(real.size(), 16u * 4096u);

    struct Case {
        const char* name;
        Bytes content;
    };
    Bytes garbage(5000);
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 7 + 3);
    const Bytes truncated(real.begin(), real.begin() + static_cast<long>(real.size() / 2));
    Bytes brokenPage = real;
    for (std::size_t i = 2 * 4096; i < 3 * 4096; ++i) brokenPage[i] = 0xA5;
    const Case cases[] = {{"garbage", garbage}, {"truncated", truncated}, {"broken page", brokenPage}};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& f : keptFiles(true)) fs::remove(f);
        writeFile(dbPath(), c.content);

        ASSERT_TRUE(store().open(dir_.string(), kFile)) << store().getLastError();
        const auto kept = keptFiles();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(readFile(kept[0]), c.content);
        EXPECT_NE(store().getRecoveryNotice().find(kept[0].string()), std::string::npos)
            << store().getRecoveryNotice();
        EXPECT_FALSE(store().has("KEY_0"));
        EXPECT_TRUE(store().setInt("KEY_NEW", 1));
        store().close();
    }
}

TEST_F(KvStoreTest, ADamagedFileMovesAsideWithItsCompanionsOrNothingIsOpenedOverThem) {
    store().close();
    Bytes garbage(5000);
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 7 + 3);
    // A log left by the damaged file: replayed into a fresh file of the same name it
    // would bring the damage (or someone else's pages) back.
    const std::map<std::string, Bytes> damaged = {
        {"store.db", garbage}, {"store.db-wal", Bytes(4000, 0x5A)}, {"store.db-shm", Bytes(32768, 0x3C)}};
    // The folder's files and their bytes; only the presence of the shared-memory index,
    // which SQLite rebuilds from the log whenever it looks at the file.
    auto contentOf = [](const fs::path& p) { return p.string().ends_with("-shm") ? Bytes() : readFile(p); };
    auto folder = [&] {
        std::map<std::string, Bytes> out;
        for (const auto& e : fs::directory_iterator(dir_)) out[e.path().filename().string()] = contentOf(e.path());
        return out;
    };
    std::map<std::string, Bytes> damagedContent;
    for (const auto& [name, bytes] : damaged) damagedContent[name] = name.ends_with("-shm") ? Bytes() : bytes;
    struct Case {
        const char* failingMove; // "": every move works
    };
    for (const Case c : {Case{"store.db-wal"}, Case{"store.db-shm"}, Case{"store.db"}, Case{""}}) {
        SCOPED_TRACE(std::string("failing: ") + c.failingMove);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        for (const auto& [name, bytes] : damaged) writeFile(dir_ / name, bytes);
        store().failMoveForTests(c.failingMove);
        std::string error;
        const bool opened = store().open(dir_.string(), kFile, &error);
        store().failMoveForTests("");
        if (*c.failingMove) {
            EXPECT_FALSE(opened);
            EXPECT_FALSE(store().isOpen());
            EXPECT_EQ(folder(), damagedContent) << "every file stays as it was, and nothing was opened over them";
            for (const auto& [name, bytes] : damaged) EXPECT_NE(error.find(name), std::string::npos) << error;
        } else {
            ASSERT_TRUE(opened) << error;
            const auto kept = keptFiles();
            ASSERT_EQ(kept.size(), 1u);
            for (const auto& [name, bytes] : damagedContent)
                EXPECT_EQ(contentOf(kept[0].string() + name.substr(std::string(kFile).size())), bytes) << name;
            EXPECT_FALSE(store().has("KEY_X"));
            EXPECT_TRUE(store().setInt("KEY_X", 1));
            store().close();
        }
    }
}

TEST_F(KvStoreTest, ForeignDatabaseIsNotReused) {
    store().close();
    fs::remove(dbPath());
    // A database written by something else: valid, but not our table.
    {
        std::string cmd = "sqlite3 '" + dbPath().string() + "' 'CREATE TABLE other (a, b); INSERT INTO other VALUES (1, 2);'";
        if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "sqlite3 command not available";
    }
    const Bytes before = readFile(dbPath());
    ASSERT_TRUE(store().open(dir_.string(), kFile));
    const auto kept = keptFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readFile(kept[0]), before);
    EXPECT_FALSE(store().getRecoveryNotice().empty());
}

TEST_F(KvStoreTest, OpenCreatesNestedFoldersAndReportsUnusableOnes) {
    store().close();
    const fs::path nested = dir_ / "a" / "b";
    ASSERT_TRUE(store().open(nested.string(), kFile));
    EXPECT_EQ(store().getPath(), (nested / kFile).string());
    store().close();

    writeFile(dir_ / "plainfile", {1});
    std::string error;
    EXPECT_FALSE(store().open((dir_ / "plainfile" / "sub").string(), kFile, &error));
    EXPECT_NE(error.find("plainfile"), std::string::npos) << error;
    EXPECT_FALSE(store().isOpen());
}

TEST(SaveDir, FollowsXdgDataHomeThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

    struct Case {
        const char* xdg; // nullptr: unset
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/x", "/home/p", "/data/x/mygame/"},
        {"/data/x/", "/home/p", "/data/x/mygame/"},
        {nullptr, "/home/p", "/home/p/.local/share/mygame/"},
        {"", "/home/p", "/home/p/.local/share/mygame/"},
        {"relative", "/home/p", "/home/p/.local/share/mygame/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(eng::defaultSaveDir("mygame"), c.expected);
    }
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1); else unsetenv("XDG_DATA_HOME");
    if (oldHome) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
}

} // namespace
