#include <gtest/gtest.h>

#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/game_identity.h"
#include "data/save_manager.h"
#include "engine/core/kv_store.h"

namespace fs = std::filesystem;
using eng::Bytes;

namespace {

constexpr const char* kDataKey = "KEY_KUNOICHI_DATA";
constexpr const char* kSaveCodeKey = "KEY_SAVE_CODE";
constexpr std::size_t kRecord = 132;

using Fields = std::vector<std::pair<std::int32_t, std::string>>;

// One stored record built by hand: little-endian key, then the text zero-padded to 128 bytes.
Bytes record(std::int32_t key, const std::string& text) {
    const auto k = static_cast<std::uint32_t>(key);
    Bytes b = {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k >> 8), static_cast<std::uint8_t>(k >> 16),
               static_cast<std::uint8_t>(k >> 24)};
    b.insert(b.end(), text.begin(), text.end());
    b.resize(kRecord, 0);
    return b;
}

Bytes records(const Fields& fields) {
    Bytes out;
    for (const auto& [k, text] : fields) {
        const Bytes r = record(k, text);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

// Current-format fields 0..9 with the new values, one of them replaced.
Fields currentFields(std::int32_t key = -1, const std::string& text = "") {
    Fields f = {{0, "0"}, {1, "0"}, {2, "0"}, {3, "0"}, {4, "1"}, {5, "0"}, {6, ""}, {7, "0"}, {8, "false"}, {9, ""}};
    if (key >= 0) f[static_cast<std::size_t>(key)].second = text;
    return f;
}

// The texts of stored records, key by key, as the store holds them now.
Fields storedFields() {
    Fields out;
    const auto bytes = eng::KeyValueStore::getInstance().getBytes(kDataKey);
    if (!bytes) return out;
    for (std::size_t at = 0; at + kRecord <= bytes->size(); at += kRecord) {
        std::int32_t key = 0;
        for (int i = 0; i < 4; ++i) key |= static_cast<std::int32_t>((*bytes)[at + i]) << (8 * i);
        const char* text = reinterpret_cast<const char*>(bytes->data() + at + 4);
        out.emplace_back(key, std::string(text, strnlen(text, 128)));
    }
    return out;
}

// A digest of the database and its log, file by file: what any write would change. The
// shared-memory index is left out: readers update it too.
std::map<std::string, std::size_t> storeFiles(const fs::path& dir) {
    std::map<std::string, std::size_t> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.ends_with("-shm")) continue;
        std::ifstream in(e.path(), std::ios::binary);
        out[name] = std::hash<std::string>{}(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    return out;
}

class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "kunoichi-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        ASSERT_TRUE(store().open(dir_.string(), game_identity::kStoreFileName));
        save().resetForTests();
    }
    void TearDown() override {
        store().failReadsForTests(false);
        save().resetForTests();
        store().close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static eng::KeyValueStore& store() { return eng::KeyValueStore::getInstance(); }
    static SaveManager& save() { return SaveManager::getInstance(); }

    // Stores progress written by this version and loads it afresh.
    void loadCurrent(const Bytes& bytes) {
        ASSERT_TRUE(store().setInt(kSaveCodeKey, 1));
        ASSERT_TRUE(store().setBytes(kDataKey, bytes));
        save().resetForTests();
        ASSERT_TRUE(save().loadData(PlayerType::Kunoichi));
    }

    fs::path dir_;
};

TEST_F(SaveManagerTest, NewProgressHasTheNewValuesAndIsWrittenOnlyOnTheFirstChange) {
    ASSERT_TRUE(save().loadData(PlayerType::Kunoichi));
    EXPECT_EQ(save().getPlayerType(), PlayerType::Kunoichi);
    EXPECT_EQ(save().getInt(SaveKey::PlayerLevel, -1), 1);
    EXPECT_EQ(save().getInt(SaveKey::Gold, -1), 0);
    EXPECT_EQ(save().getInt(SaveKey::ZoneReached, -1), 0);
    EXPECT_FALSE(save().getBool(SaveKey::Reserved8, true));
    EXPECT_TRUE(save().getInts(SaveKey::BoughtPowerUps).empty());
    EXPECT_EQ(save().getInts(SaveKey::Reserved7), (std::set<int>{0}));
    EXPECT_FALSE(store().has(kDataKey));
    EXPECT_EQ(store().getInt(kSaveCodeKey), 1);

    ASSERT_TRUE(save().setInt(SaveKey::Gold, 1200));
    EXPECT_EQ(storedFields(), currentFields(3, "1200"));
}

TEST_F(SaveManagerTest, RecordsAreLittleEndianKeysAndZeroPaddedText) {
    ASSERT_TRUE(save().loadData(PlayerType::Kunoichi));
    ASSERT_TRUE(save().setInt(SaveKey::Gold, 1200));
    ASSERT_TRUE(save().setInt(SaveKey::Gold, -5)); // shorter text: the old tail must be cleared
    const Bytes bytes = *store().getBytes(kDataKey);
    ASSERT_EQ(bytes.size(), 10 * kRecord);
    const Bytes gold(bytes.begin() + 3 * kRecord, bytes.begin() + 4 * kRecord);
    Bytes expected(kRecord, 0);
    expected[0] = 3;
    expected[4] = '-';
    expected[5] = '5';
    EXPECT_EQ(gold, expected);
}

TEST_F(SaveManagerTest, StoredRecordsRoundTripByteForByte) {
    // Unknown keys (negative, large), bytes after a text's zero and a text filling its
    // whole slot without a zero must all come back as they were stored.
    Bytes stored = records(currentFields());
    for (const Bytes& extra : {record(-2, "minus"), record(300, "big")}) stored.insert(stored.end(), extra.begin(), extra.end());
    stored[7 * kRecord + 4 + 10] = 'x'; // after the zero that ends Reserved7's "0"
    Bytes full = record(42, "");
    for (std::size_t i = 4; i < kRecord; ++i) full[i] = static_cast<std::uint8_t>('a' + i % 26);
    stored.insert(stored.end(), full.begin(), full.end());
    loadCurrent(stored);

    EXPECT_EQ(save().getInt(static_cast<SaveKey>(-2), 7), 0); // "minus" is not a number
    ASSERT_TRUE(save().setInt(SaveKey::Gold, 9));
    Bytes expected = stored;
    expected[3 * kRecord + 4] = '9';
    EXPECT_EQ(*store().getBytes(kDataKey), expected);
}

TEST_F(SaveManagerTest, AddIntAppendsToAList) {
    ASSERT_TRUE(save().loadData(PlayerType::Kunoichi));
    ASSERT_TRUE(save().addInt(SaveKey::BoughtPowerUps, 7));
    EXPECT_EQ(storedFields()[6].second, "7");
    ASSERT_TRUE(save().addInt(SaveKey::BoughtPowerUps, 12));
    EXPECT_EQ(storedFields()[6].second, "7,12");
    EXPECT_EQ(save().getInts(SaveKey::BoughtPowerUps), (std::set<int>{7, 12}));
}

TEST_F(SaveManagerTest, TextsReadAsNumbersListsAndBooleans) {
    struct Case {
        std::string text;
        int asInt;
        std::set<int> asInts;
        bool boolWithDefaultTrue;
        bool boolWithDefaultFalse;
    };
    const Case cases[] = {
        {"1200", 1200, {1200}, true, false},
        {"-5", -5, {-5}, true, false},
        {"  42abc", 42, {42}, true, false},
        {"+7", 7, {7}, true, false},
        {"abc", 0, {0}, true, false},
        {"", 0, {}, true, false},
        {"99999999999", INT_MAX, {INT_MAX}, true, false},
        {"3,,5", 3, {0, 3, 5}, true, false},
        {"1,2,", 1, {1, 2}, true, false},
        {"5,5,3", 5, {3, 5}, true, false},
        {"false", 0, {0}, false, false},
        {"true", 0, {0}, true, true},
        {"yes", 0, {0}, true, false},
        {"TRUE", 0, {0}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text '" + c.text + "'");
        loadCurrent(records(currentFields(8, c.text)));
        EXPECT_EQ(save().getInt(SaveKey::Reserved8, -1), c.asInt);
        EXPECT_EQ(save().getInts(SaveKey::Reserved8), c.asInts);
        EXPECT_EQ(save().getBool(SaveKey::Reserved8, true), c.boolWithDefaultTrue);
        EXPECT_EQ(save().getBool(SaveKey::Reserved8, false), c.boolWithDefaultFalse);
    }
}

TEST_F(SaveManagerTest, OlderNumberingIsConvertedOnceAndMarked) {
    Fields old;
    for (std::int32_t k = 0; k <= 10; ++k) old.emplace_back(k, std::to_string(100 + k));
    old[9].second = "6"; // older player level
    old[8].second = "2"; // older worn costume
    ASSERT_TRUE(store().setBytes(kDataKey, records(old)));

    ASSERT_TRUE(save().loadData(PlayerType::Kunoichi));
    EXPECT_EQ(save().getInt(SaveKey::PlayerLevel), 6);
    EXPECT_EQ(save().getInt(SaveKey::WornCostume), 2);
    const Fields expected = {{0, "100"}, {1, "101"}, {2, "102"}, {3, "103"}, {4, "6"},
                             {5, "2"},   {6, "104"}, {7, "105"}, {8, "106"}, {9, "110"}};
    EXPECT_EQ(storedFields(), expected); // older field 7 ("107") is gone
    EXPECT_EQ(store().getInt(kSaveCodeKey), 1);

    // The next start reads it as current data and does not convert it again.
    save().resetForTests();
    ASSERT_TRUE(save().loadData(PlayerType::Kunoichi));
    EXPECT_EQ(save().getInt(SaveKey::PlayerLevel), 6);
    EXPECT_EQ(save().getInt(SaveKey::VideoPowerUps), 110);
}

TEST_F(SaveManagerTest, OlderDataMissingAFieldGetsItsNewValue) {
    ASSERT_TRUE(store().setBytes(kDataKey, records({{3, "50"}, {9, "4"}})));
    ASSERT_TRUE(save().loadData(PlayerType::Kunoichi));
    EXPECT_EQ(storedFields(), (Fields{{0, "0"}, {1, "0"}, {2, "0"}, {3, "50"}, {4, "4"},
                                      {5, "0"}, {6, ""}, {7, "0"}, {8, "false"}, {9, ""}}));
}

TEST_F(SaveManagerTest, ProgressWrittenByThisVersionIsNeverConverted) {
    ASSERT_TRUE(save().loadData(PlayerType::Kunoichi));
    ASSERT_TRUE(save().setInt(SaveKey::PlayerLevel, 3));
    ASSERT_TRUE(save().addInt(SaveKey::VideoPowerUps, 1));
    save().resetForTests();
    ASSERT_TRUE(save().loadData(PlayerType::Kunoichi));
    EXPECT_EQ(save().getInt(SaveKey::PlayerLevel), 3);
    EXPECT_EQ(save().getInts(SaveKey::VideoPowerUps), (std::set<int>{1}));
}

TEST_F(SaveManagerTest, PartialTrailingRecordIsIgnored) {
    Bytes stored = records(currentFields(3, "77"));
    stored.resize(stored.size() + 9, 0xEE); // 1329 bytes
    loadCurrent(stored);
    EXPECT_EQ(save().getInt(SaveKey::Gold), 77);
    ASSERT_TRUE(save().setInt(SaveKey::Gold, 78));
    EXPECT_EQ(store().getBytes(kDataKey)->size(), 10 * kRecord);
}

TEST_F(SaveManagerTest, SecondLoadKeepsMemoryAndDoesNotReread) {
    ASSERT_TRUE(save().loadData(PlayerType::Kunoichi));
    ASSERT_TRUE(save().setInt(SaveKey::Gold, 10));
    ASSERT_TRUE(store().setBytes(kDataKey, records(currentFields(3, "999"))));
    ASSERT_TRUE(save().loadData(PlayerType::Kunoichi));
    EXPECT_EQ(save().getInt(SaveKey::Gold), 10);
}

TEST_F(SaveManagerTest, TooLongTextIsRefusedAndNothingWritten) {
    // A list of 124 characters takes ",12" (127 in all); one more character does not.
    auto listOf = [](std::size_t length) {
        std::string s = "1";
        while (s.size() + 2 <= length) s += ",1";
        if (s.size() < length) s = "2" + s;
        return s;
    };
    struct Case {
        std::size_t length;
        bool accepted;
    };
    for (const Case c : {Case{124, true}, Case{125, false}}) {
        SCOPED_TRACE(c.length);
        const std::string list = listOf(c.length);
        ASSERT_EQ(list.size(), c.length);
        const Bytes stored = records(currentFields(6, list));
        loadCurrent(stored);
        EXPECT_EQ(save().addInt(SaveKey::BoughtPowerUps, 12), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(storedFields()[6].second, list + ",12");
        } else {
            EXPECT_EQ(*store().getBytes(kDataKey), stored);
            EXPECT_EQ(save().getInts(SaveKey::BoughtPowerUps).count(12), 0u);
        }
    }
}

TEST_F(SaveManagerTest, SettersOnAbsentFieldsAreIgnored) {
    Fields without = currentFields();
    without.erase(without.begin() + 3); // no gold field
    const Bytes stored = records(without);
    loadCurrent(stored);
    EXPECT_EQ(save().getInt(SaveKey::Gold, -1), -1);
    EXPECT_FALSE(save().setInt(SaveKey::Gold, 5));
    EXPECT_FALSE(save().addInt(SaveKey::Gold, 5));
    EXPECT_EQ(*store().getBytes(kDataKey), stored);
}

TEST_F(SaveManagerTest, FailedSaveIsReportedAndTheChangeIsSavedLater) {
    ASSERT_TRUE(save().loadData(PlayerType::Kunoichi));
    store().close();
    EXPECT_FALSE(save().setInt(SaveKey::Gold, 40));
    EXPECT_EQ(save().getInt(SaveKey::Gold), 40);
    ASSERT_TRUE(store().open(dir_.string(), game_identity::kStoreFileName));
    ASSERT_TRUE(save().setInt(SaveKey::Experience, 3));
    EXPECT_EQ(storedFields()[3].second, "40");
    EXPECT_EQ(storedFields()[2].second, "3");
}

TEST_F(SaveManagerTest, AFailedReadNeitherConvertsNorWritesAndTheGameGoesOnInMemory) {
    Fields older;
    for (std::int32_t k = 0; k <= 10; ++k) older.emplace_back(k, std::to_string(200 + k));
    struct Case {
        const char* what;
        std::optional<Bytes> stored; // none: nothing stored yet
        bool marked;                 // the format marker says "current numbering"
    };
    const Case cases[] = {
        {"current progress", records(currentFields(3, "1200")), true},
        {"progress in the older numbering", records(older), false},
        {"a new installation", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().remove(kDataKey);
        store().remove(kSaveCodeKey);
        if (c.stored) {
            ASSERT_TRUE(store().setBytes(kDataKey, *c.stored));
        }
        if (c.marked) {
            ASSERT_TRUE(store().setInt(kSaveCodeKey, 1));
        }
        save().resetForTests();
        const auto before = storeFiles(dir_);

        store().failReadsForTests(true);
        EXPECT_FALSE(save().loadData(PlayerType::Kunoichi)) << "the progress could not be read";
        EXPECT_EQ(save().getPlayerType(), PlayerType::Kunoichi);
        EXPECT_EQ(save().getInt(SaveKey::PlayerLevel, -1), 1) << "the game goes on from the new values";
        EXPECT_FALSE(save().setInt(SaveKey::Gold, 500));
        EXPECT_EQ(save().getInt(SaveKey::Gold), 500) << "changes are kept in memory";
        EXPECT_FALSE(save().addInt(SaveKey::BoughtPowerUps, 3));
        // Reads working again later in the run do not make the memory's values safe to write.
        store().failReadsForTests(false);
        EXPECT_FALSE(save().setInt(SaveKey::Gold, 600));
        EXPECT_EQ(save().getInt(SaveKey::Gold), 600);

        EXPECT_EQ(storeFiles(dir_), before) << "nothing was written";
        EXPECT_EQ(store().getBytes(kDataKey), c.stored);
        EXPECT_EQ(store().has(kSaveCodeKey), c.marked);
    }
}

TEST_F(SaveManagerTest, BeforeAnyLoadEverythingIsIgnored) {
    EXPECT_EQ(save().getPlayerType(), PlayerType::None);
    EXPECT_EQ(save().getInt(SaveKey::Gold, 4), 4);
    EXPECT_FALSE(save().setInt(SaveKey::Gold, 1));
    EXPECT_FALSE(save().loadData(PlayerType::None));
    EXPECT_FALSE(store().has(kDataKey));
}

} // namespace

TEST_F(SaveManagerTest, AnUpdateWritesAllItsChangesInOneCommitAtItsEnd) {
    ASSERT_TRUE(save().loadData(PlayerType::Kunoichi));
    ASSERT_TRUE(save().setInt(SaveKey::Gold, 10));
    const Fields before = storedFields();
    const auto filesBefore = storeFiles(dir_);
    bool insideUnchanged = false;
    const bool ok = save().update([&] {
        EXPECT_TRUE(save().setInt(SaveKey::Gold, 160));
        EXPECT_TRUE(save().setInt(SaveKey::Experience, 10));
        // Nested: only the outermost update commits.
        EXPECT_TRUE(save().update([&] { EXPECT_TRUE(save().addInt(SaveKey::BoughtPowerUps, 17)); }));
        EXPECT_TRUE(save().setInt(SaveKey::LevelReached, 1));
        // A game killed now would find only what was stored before.
        insideUnchanged = storedFields() == before && storeFiles(dir_) == filesBefore;
        EXPECT_EQ(save().getInt(SaveKey::Gold), 160) << "memory has the change at once";
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(insideUnchanged) << "nothing reached the store before the update ended";
    Fields after = currentFields(3, "160");
    after[2].second = "10";
    after[6].second = "17";
    after[1].second = "1";
    EXPECT_EQ(storedFields(), after);
    EXPECT_TRUE(save().update([] {})) << "nothing changed, nothing to fail";
}

TEST_F(SaveManagerTest, AnUpdateWhoseCommitFailsSaysSoAndKeepsItsChangesForTheNext) {
    ASSERT_TRUE(save().loadData(PlayerType::Kunoichi));
    store().close();
    EXPECT_FALSE(save().update([&] {
        save().setInt(SaveKey::Gold, 40);
        save().setInt(SaveKey::Experience, 3);
    }));
    ASSERT_TRUE(store().open(dir_.string(), game_identity::kStoreFileName));
    ASSERT_TRUE(save().setInt(SaveKey::PlayerLevel, 2));
    EXPECT_EQ(storedFields()[3].second, "40");
    EXPECT_EQ(storedFields()[2].second, "3");
}
