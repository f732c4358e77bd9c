// SaveManager: the fighter's saved progress, a list of numbered text fields written whole
// to the persistent store (eng::KeyValueStore) after every change. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/player_type.h"
#include "data/save_key.h"

class SaveManager {
public:
    // One field as stored: 132 bytes, the key as a little-endian int32, then the text
    // followed by zero bytes. Records are kept byte for byte, including keys outside 0..9.
    struct SaveData {
        SaveKey key = SaveKey::ZoneReached;
        std::array<char, 128> value{}; // text, zero-padded

        // The text up to the first zero byte (at most 128 characters: a record written
        // elsewhere without a terminating zero is read whole, never past its slot).
        std::string getText() const;
    };
    static constexpr std::size_t kRecordSize = 132;  // bytes per stored field
    static constexpr std::size_t kMaxTextLength = 127; // longest text a setter writes

    static SaveManager& getInstance();

    static constexpr const char* kCannotSaveNotice = "Progress cannot be saved on this device.";
    // Said when saving works again after the player was told that it did not.
    static constexpr const char* kSavedAgainNotice = "Your progress is saved again.";
    // The start of what the player is told when changes cannot be committed; the store's
    // reason follows ("the disk is full").
    static constexpr const char* kNotSavingNotice = "Your progress is not being saved: ";

    // Makes t the current fighter and reads its progress; a second call for the current
    // fighter changes nothing. The first load of an installation converts progress in the
    // older field numbering. A fighter with nothing stored gets the new values (nothing
    // is written until the first change). Returns false when t has no storage key or the
    // conversion could not be saved (the converted progress is kept in memory and saved,
    // with the format marker, by the next change). When a read of the store fails, t
    // starts from the new values in memory, nothing is converted and saving stays off
    // for the rest of the run (isSavingDisabled); it returns false.
    bool loadData(PlayerType t);
    PlayerType getPlayerType() const { return current_; }

    // The field's text read as the C library's atoi does (clamped to the int range);
    // def when the field is absent.
    int getInt(SaveKey key, int def = 0) const;
    // true for exactly "true", false for exactly "false", def otherwise or when absent.
    bool getBool(SaveKey key, bool def = false) const;
    // The comma-separated numbers of a list field, each read as getInt does (an empty
    // piece is 0), duplicates merged; empty for "" or an absent field.
    std::set<int> getInts(SaveKey key) const;

    // Setters change the field and save the whole progress. They return true only when
    // the change was made and durably saved. Nothing is changed (false) when the field is
    // absent or the new text would be longer than kMaxTextLength; when the store fails the
    // change stays in memory (false) and is saved again with the next change. While
    // saving is disabled every change stays in memory only (false).
    bool setInt(SaveKey key, int v);
    // Appends v to a list field ("7" then "7,12"); it does not add numbers.
    bool addInt(SaveKey key, int v);

    // Runs changes (setters) and writes them together in one commit at the end: a game
    // killed meanwhile keeps the progress from before all of them, never part of them
    // (a result's experience, gold and frontier; a purchase and its price). Setters inside
    // return true once the change is made in memory; the commit's outcome is update's:
    // true when it was durably saved (or nothing changed), false as a failing setter is.
    // Calls may nest: the outermost one commits.
    bool update(const std::function<void()>& changes);

    // True once a read of the store failed: what is stored is unknown, so a write could
    // replace a good save; the progress lives in memory until the process ends.
    bool isSavingDisabled() const { return savingDisabled_; }
    // What the player has not been told yet, handed out once (empty when nothing is new):
    // kCannotSaveNotice once saving was disabled; the store's reason after kNotSavingNotice
    // when a commit failed (the change waits in memory and is committed by the next one);
    // kSavedAgainNotice once a later commit worked. The screen that shows it tells the player.
    std::string takeNotice();

    // Forgets the current fighter and its fields, as in a new process; for tests.
    void resetForTests();

private:
    SaveManager() = default;
    SaveData* findField(SaveKey key);
    const SaveData* findField(SaveKey key) const;
    bool setText(SaveKey key, const std::string& text);
    bool save();
    bool migrate(PlayerType t, const std::vector<SaveData>& old);
    bool markCurrent();
    bool goOnInMemory(PlayerType t);

    PlayerType current_ = PlayerType::None;
    std::vector<SaveData> fields_;
    bool markerPending_ = false; // the format marker still has to be written with the data
    bool savingDisabled_ = false;
    int updateDepth_ = 0;     // inside update(): setters change memory only
    bool updatePending_ = false; // a change waits for the outermost update's commit
    std::string notice_;
};
