#include "data/shop_manager.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "data/data_reader.h"
#include "data/level_manager.h"
#include "data/save_manager.h"
#include "engine/core/file_utils.h"

namespace {

// A missing file is an empty part of the catalog; one that is there must be an array.
eng::ValueVector readArrayFile(const std::string& name) {
    auto& files = eng::FileUtils::getInstance();
    if (!files.isFileExist(name)) return {};
    std::string error;
    auto root = files.readPlist(name, &error);
    if (!root) throw DataError(error.empty() ? name + ": cannot be read" : error);
    if (root->getType() != eng::Value::Type::Vector)
        throw DataError(name + ": root is " + eng::Value::typeName(root->getType()) + ", expected an array");
    return root->asVector();
}

std::string iconName(int id) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "item%02d", id);
    return buffer;
}

PowerUpItem readPowerUp(const DataReader& r) {
    PowerUpItem item;
    item.id = r.requireInt("id");
    item.name = r.requireString("name");
    // Buying subtracts the price from the saved gold: a negative one would pay the player.
    item.price = r.requireInt("price", kNonNegative);
    item.icon = iconName(item.id);
    const DataReader effects = r.child(r.requireMap("effects"), "effects");
    for (const auto& [name, value] : effects.getDict()) {
        (void)value;
        if (!findPowerUpEffect(name)) effects.fail("unknown effect '" + name + "'");
    }
    // Visited in effect order rather than the file's key order, so that descriptions
    // read health first, whatever the keys are called.
    for (int e = 0; e < kPowerUpEffectCount; ++e) {
        const auto kind = static_cast<PowerUpEffect>(e);
        const char* name = getPowerUpEffectName(kind);
        if (effects.has(name)) item.addEffect(kind, effects.requireInt(name));
    }
    return item;
}

ShopCostume readCostume(const DataReader& r) {
    ShopCostume c;
    c.id = r.requireInt("id");
    c.name = r.requireString("name");
    c.skin = r.requireString("skin");
    c.avatar = r.getString("avatar", "");
    c.icon = r.getString("icon", "");
    c.image = r.getString("image", "");
    if (r.has("effects")) {
        const DataReader effects = r.child(r.requireMap("effects"), "effects");
        for (PowerUpEffect kind : {PowerUpEffect::HP, PowerUpEffect::ATK, PowerUpEffect::DEF, PowerUpEffect::SPEED}) {
            const int v = effects.getInt(getPowerUpEffectName(kind), 0);
            if (v > 0) c.addEffect(kind, v);
        }
    }
    return c;
}

} // namespace

ShopManager& ShopManager::getInstance() {
    static ShopManager instance;
    return instance;
}

void ShopManager::load() {
    if (!powerUps_.empty()) return;
    std::map<int, PowerUpItem> powerUps;
    const eng::ValueVector items = readArrayFile(kPowerUpsFile);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DataReader r(requireDictAt(items, i, kPowerUpsFile, ""), kPowerUpsFile, "[" + std::to_string(i) + "]");
        PowerUpItem item = readPowerUp(r);
        // A second entry would silently replace the first in the shop.
        if (powerUps.count(item.id)) r.fail("key 'id' is " + std::to_string(item.id) + ", the id of an earlier power-up");
        powerUps[item.id] = std::move(item);
    }
    decltype(costumes_) costumes;
    const eng::ValueVector fighters = readArrayFile(kCostumesFile);
    for (std::size_t j = 0; j < fighters.size(); ++j) {
        const std::string element = "[" + std::to_string(j) + "]";
        const DataReader fighter(requireDictAt(fighters, j, kCostumesFile, ""), kCostumesFile, element);
        const eng::ValueVector& list = fighter.requireArray("costumes");
        auto& set = costumes[static_cast<PlayerType>(j)];
        for (std::size_t k = 0; k < list.size(); ++k) {
            const auto& dict = requireDictAt(list, k, kCostumesFile, element + ".costumes");
            const DataReader entry = fighter.child(dict, "costumes[" + std::to_string(k) + "]");
            ShopCostume c = readCostume(entry);
            if (set.count(c.id)) entry.fail("key 'id' is " + std::to_string(c.id) + ", the id of an earlier costume");
            set[c.id] = std::move(c);
        }
    }
    powerUps_ = std::move(powerUps);
    costumes_ = std::move(costumes);
    loaded_ = true;
}

void ShopManager::unload() {
    powerUps_.clear();
    costumes_.clear();
    loaded_ = false;
}

void ShopManager::reload() {
    if (!loaded_) return;
    const SaveManager& save = SaveManager::getInstance();
    const std::set<int> unlocked = LevelManager::getInstance().getUnlockedItemIds(
        save.getInt(SaveKey::ZoneReached, 0), save.getInt(SaveKey::LevelReached, 0));
    const std::set<int> bought = save.getInts(SaveKey::BoughtPowerUps);
    const std::set<int> video = save.getInts(SaveKey::VideoPowerUps);
    for (auto& [id, item] : powerUps_) {
        item.locked = !(unlocked.count(id) || id == kAlwaysUnlockedId || video.count(id));
        item.bought = bought.count(id) != 0;
    }
}

PowerUpItem& ShopManager::getPowerUpById(int id) {
    auto it = powerUps_.find(id);
    if (it == powerUps_.end()) throw std::out_of_range(std::string(kPowerUpsFile) + ": no power-up " + std::to_string(id));
    return it->second;
}

std::set<int> ShopManager::getPowerUpIds() const {
    std::set<int> ids;
    for (const auto& [id, item] : powerUps_) ids.insert(id);
    return ids;
}

const std::map<int, ShopCostume>& ShopManager::getCostumes(PlayerType type) const {
    static const std::map<int, ShopCostume> kNone;
    auto it = costumes_.find(type);
    return it == costumes_.end() ? kNone : it->second;
}

std::set<int> ShopManager::getCostumeIds() const {
    std::set<int> ids;
    for (const auto& [id, c] : getCostumes(SaveManager::getInstance().getPlayerType())) ids.insert(id);
    return ids;
}

const ShopCostume& ShopManager::getCostumeById(int id) const {
    const auto& set = getCostumes(SaveManager::getInstance().getPlayerType());
    auto it = set.find(id);
    if (it == set.end()) throw std::out_of_range(std::string(kCostumesFile) + ": no costume " + std::to_string(id));
    return it->second;
}

bool ShopManager::buyPowerUpItem(int id) {
    auto it = powerUps_.find(id);
    if (it == powerUps_.end()) return false;
    SaveManager& save = SaveManager::getInstance();
    const int gold = save.getInt(SaveKey::Gold, 0);
    if (gold < it->second.price) return false;
    // The item and its price in one commit: a game killed meanwhile keeps both or
    // neither. A list too long to save (or a progress without the field) takes no gold.
    // A store failure still leaves the change in memory, saved with the next change.
    bool recorded = false;
    save.update([&] {
        save.addInt(SaveKey::BoughtPowerUps, id);
        recorded = save.getInts(SaveKey::BoughtPowerUps).count(id) > 0;
        if (recorded) save.setInt(SaveKey::Gold, gold - it->second.price);
    });
    if (!recorded) return false;
    it->second.bought = true;
    return true;
}

void ShopManager::equip(EquipTarget* target) const {
    if (!target) return;
    for (const auto& [id, item] : powerUps_)
        if (item.bought) item.equip(target);
    const int worn = SaveManager::getInstance().getInt(SaveKey::WornCostume, 0);
    if (worn <= 0) return;
    const auto& set = getCostumes(SaveManager::getInstance().getPlayerType());
    // A worn id the catalog no longer has (an older save) keeps the default costume.
    if (auto it = set.find(worn); it != set.end()) it->second.equip(target);
}
