#include "data/save_manager.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "data/enum_class_hash.h"
#include "engine/core/kv_store.h"

namespace {

constexpr const char* kSaveCodeKey = "KEY_SAVE_CODE";
constexpr int kCurrentSaveCode = 1; // all stored progress uses the current numbering
constexpr std::size_t kKeyBytes = 4;
constexpr std::size_t kValueBytes = 128;
static_assert(sizeof(SaveManager::SaveData) == SaveManager::kRecordSize, "a field is one stored record");
static_assert(kKeyBytes + kValueBytes == SaveManager::kRecordSize);

const std::unordered_map<PlayerType, std::string, EnumClassHash> kStorageKeys = {
    {PlayerType::Kunoichi, "KEY_KUNOICHI_DATA"},
};

// The text of each field in a new progress, in key order.
constexpr const char* kNewValues[kSaveKeyCount] = {"0", "0", "0", "0", "1", "0", "", "0", "false", ""};

// Older numbering: kOlderKey[k] is where the current key k used to live.
constexpr std::int32_t kOlderKey[kSaveKeyCount] = {0, 1, 2, 3, 9, 8, 4, 5, 6, 10};

std::optional<std::string> storageKeyFor(PlayerType t) {
    const auto it = kStorageKeys.find(t);
    if (it == kStorageKeys.end()) return std::nullopt;
    return it->second;
}

SaveManager::SaveData makeField(std::int32_t key, const std::string& text) {
    SaveManager::SaveData f;
    f.key = static_cast<SaveKey>(key);
    std::memcpy(f.value.data(), text.data(), std::min(text.size(), SaveManager::kMaxTextLength));
    return f;
}

std::vector<SaveManager::SaveData> newFields() {
    std::vector<SaveManager::SaveData> out;
    for (std::int32_t k = 0; k < kSaveKeyCount; ++k) out.push_back(makeField(k, kNewValues[k]));
    return out;
}

// Little-endian on every machine, whatever the host order.
std::vector<SaveManager::SaveData> decodeRecords(const eng::Bytes& bytes) {
    std::vector<SaveManager::SaveData> out;
    for (std::size_t at = 0; at + SaveManager::kRecordSize <= bytes.size(); at += SaveManager::kRecordSize) {
        std::uint32_t raw = 0;
        for (std::size_t i = 0; i < kKeyBytes; ++i) raw |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
        SaveManager::SaveData f;
        f.key = static_cast<SaveKey>(static_cast<std::int32_t>(raw));
        std::memcpy(f.value.data(), bytes.data() + at + kKeyBytes, kValueBytes);
        out.push_back(f);
    }
    return out;
}

eng::Bytes encodeRecords(const std::vector<SaveManager::SaveData>& fields) {
    eng::Bytes out;
    out.reserve(fields.size() * SaveManager::kRecordSize);
    for (const auto& f : fields) {
        const auto raw = static_cast<std::uint32_t>(static_cast<std::int32_t>(f.key));
        for (std::size_t i = 0; i < kKeyBytes; ++i) out.push_back(static_cast<std::uint8_t>(raw >> (8 * i)));
        out.insert(out.end(), f.value.begin(), f.value.end());
    }
    return out;
}

// atoi without its undefined behaviour on overflow.
int parseInt(const std::string& text) {
    errno = 0;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Pieces between delimiters, read line by line: "" gives none, "1,,2" keeps the empty
// piece, a trailing delimiter adds no empty piece.
std::vector<std::string> splitText(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    std::istringstream in(text);
    std::string piece;
    while (std::getline(in, piece, delimiter)) pieces.push_back(piece);
    return pieces;
}

} // namespace

std::string SaveManager::SaveData::getText() const {
    const auto* end = static_cast<const char*>(std::memchr(value.data(), '\0', value.size()));
    return std::string(value.data(), end ? end : value.data() + value.size());
}

SaveManager& SaveManager::getInstance() {
    static SaveManager instance;
    return instance;
}

void SaveManager::resetForTests() {
    current_ = PlayerType::None;
    fields_.clear();
    markerPending_ = false;
    savingDisabled_ = false;
    updateDepth_ = 0;
    updatePending_ = false;
    notice_.clear();
}

std::string SaveManager::takeNotice() {
    eng::KeyValueStore& store = eng::KeyValueStore::getInstance();
    const eng::KeyValueStore::SaveChange change = store.takeSaveChange();
    // Nothing is written while saving is off, so the store has no news of its own.
    if (savingDisabled_ || !notice_.empty()) return std::exchange(notice_, std::string());
    switch (change) {
    case eng::KeyValueStore::SaveChange::Stopped:
        return kNotSavingNotice + store.getSaveProblem() +
               ". The game keeps it while it runs and saves it as soon as it can.";
    case eng::KeyValueStore::SaveChange::Resumed: return kSavedAgainNotice;
    case eng::KeyValueStore::SaveChange::None: break;
    }
    return {};
}

bool SaveManager::loadData(PlayerType t) {
    if (t == current_ && !fields_.empty()) return true;
    const auto storageKey = storageKeyFor(t);
    if (!storageKey) return false;
    if (savingDisabled_) return goOnInMemory(t);
    eng::KeyValueStore& store = eng::KeyValueStore::getInstance();

    eng::Value code;
    const eng::ReadStatus codeRead = store.read(kSaveCodeKey, &code);
    if (codeRead == eng::ReadStatus::Failed) return goOnInMemory(t);
    if (codeRead == eng::ReadStatus::Absent || code.asInt() != kCurrentSaveCode) {
        eng::Bytes old;
        const eng::ReadStatus oldRead = store.readBytes(*storageKey, &old);
        if (oldRead == eng::ReadStatus::Failed) return goOnInMemory(t);
        const bool saved = oldRead == eng::ReadStatus::Found ? migrate(t, decodeRecords(old)) : markCurrent();
        // The store still holds the older numbering: keep the converted fields from
        // memory rather than reading the old ones as if they were current.
        if (!saved && current_ == t && !fields_.empty()) return false;
    }

    eng::Bytes bytes;
    const eng::ReadStatus dataRead = store.readBytes(*storageKey, &bytes);
    if (dataRead == eng::ReadStatus::Failed) return goOnInMemory(t);
    current_ = t;
    fields_.clear();
    if (dataRead == eng::ReadStatus::Found) fields_ = decodeRecords(bytes);
    // A stored value too short for a single record holds nothing to keep; without
    // fields every change would be ignored, so start from the new values instead.
    if (fields_.empty()) fields_ = newFields();
    return true;
}

// A failed read says nothing about what is stored: converting it or saving the new
// values could replace a good save, so this run writes nothing at all.
bool SaveManager::goOnInMemory(PlayerType t) {
    current_ = t;
    fields_ = newFields();
    markerPending_ = false;
    if (!savingDisabled_) notice_ = kCannotSaveNotice;
    savingDisabled_ = true;
    return false;
}

bool SaveManager::markCurrent() {
    markerPending_ = !eng::KeyValueStore::getInstance().setInt(kSaveCodeKey, kCurrentSaveCode);
    return !markerPending_;
}

bool SaveManager::migrate(PlayerType t, const std::vector<SaveData>& old) {
    current_ = t;
    fields_.clear();
    for (std::int32_t k = 0; k < kSaveKeyCount; ++k) {
        const auto older = static_cast<SaveKey>(kOlderKey[k]);
        const SaveData* found = nullptr;
        for (const auto& f : old)
            if (f.key == older) {
                found = &f;
                break;
            }
        SaveData field = found ? *found : makeField(k, kNewValues[k]);
        field.key = static_cast<SaveKey>(k);
        fields_.push_back(field);
    }
    // Converted data and marker go together: a crash between two separate writes would
    // convert the already converted data again on the next start.
    markerPending_ = true;
    return save();
}

const SaveManager::SaveData* SaveManager::findField(SaveKey key) const {
    for (const auto& f : fields_)
        if (f.key == key) return &f;
    return nullptr;
}

SaveManager::SaveData* SaveManager::findField(SaveKey key) {
    return const_cast<SaveData*>(static_cast<const SaveManager*>(this)->findField(key));
}

int SaveManager::getInt(SaveKey key, int def) const {
    const SaveData* f = findField(key);
    return f ? parseInt(f->getText()) : def;
}

bool SaveManager::getBool(SaveKey key, bool def) const {
    const SaveData* f = findField(key);
    if (!f) return def;
    const std::string text = f->getText();
    if (text == "true") return true;
    if (text == "false") return false;
    return def;
}

std::set<int> SaveManager::getInts(SaveKey key) const {
    std::set<int> out;
    const SaveData* f = findField(key);
    if (!f) return out;
    for (const auto& piece : splitText(f->getText(), ',')) out.insert(parseInt(piece));
    return out;
}

bool SaveManager::setInt(SaveKey key, int v) { return setText(key, std::to_string(v)); }

bool SaveManager::addInt(SaveKey key, int v) {
    const SaveData* f = findField(key);
    if (!f) return false;
    const std::string old = f->getText();
    return setText(key, old.empty() ? std::to_string(v) : old + "," + std::to_string(v));
}

bool SaveManager::setText(SaveKey key, const std::string& text) {
    SaveData* f = findField(key);
    if (!f || text.size() > kMaxTextLength) return false;
    f->value.fill('\0');
    std::memcpy(f->value.data(), text.data(), text.size());
    if (updateDepth_ > 0) {
        updatePending_ = true;
        return true;
    }
    return save();
}

bool SaveManager::update(const std::function<void()>& changes) {
    ++updateDepth_;
    try {
        if (changes) changes();
    } catch (...) {
        // What was changed before the throw is still saved: it is in memory already.
        --updateDepth_;
        if (updateDepth_ == 0 && updatePending_) {
            updatePending_ = false;
            save();
        }
        throw;
    }
    if (--updateDepth_ > 0 || !updatePending_) return true;
    updatePending_ = false;
    return save();
}

bool SaveManager::save() {
    if (savingDisabled_) return false;
    const auto storageKey = storageKeyFor(current_);
    if (!storageKey) return false;
    eng::KeyValueStore& store = eng::KeyValueStore::getInstance();
    const eng::Bytes bytes = encodeRecords(fields_);
    if (!markerPending_) return store.setBytes(*storageKey, bytes);
    const eng::ValueMap batch{{*storageKey, eng::Value(bytes)}, {kSaveCodeKey, eng::Value(kCurrentSaveCode)}};
    if (!store.setValues(batch)) return false;
    markerPending_ = false;
    return true;
}
