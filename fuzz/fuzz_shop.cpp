// The shop catalog on any bytes: each input is read once as "powerups.plist" and once
// as "costumes.plist", the other file being the shipped one; what loads is priced,
// described and equipped on a fighter that only takes the values.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "app/game_identity.h"
#include "data/data_reader.h"
#include "data/equip_target.h"
#include "data/level_manager.h"
#include "data/save_manager.h"
#include "data/shop_manager.h"
#include "engine/core/file_utils.h"
#include "engine/core/kv_store.h"
#include "support.h"

namespace {

class NullFighter : public EquipTarget {
public:
    void increaseHpValue(int) override {}
    void increaseHpPercent(float) override {}
    void increaseRage(float) override {}
    void addAtk(int) override {}
    void addDef(int) override {}
    void addSpeed(int) override {}
    void addItemChance(int) override {}
    void addChargeChance(int) override {}
    void setSkin(const std::string&) override {}
    void scheduleRepeat(const std::string&, float, std::function<void()> fn) override {
        if (fn) fn(); // once, as the first tick would
    }
};

struct Variant {
    std::string root;  // an asset folder: a copy of the shipped configs
    std::string input; // the file of it that each input replaces
};
Variant gVariants[2];

void useRoot(const std::string& root) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setDefaultRoot(root);
    files.addSearchPath("configs"); // as at launch
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* files[] = {ShopManager::kPowerUpsFile, ShopManager::kCostumesFile};
    for (int i = 0; i < 2; ++i) {
        gVariants[i].root = fuzz::makeScratchDir("kunoichi-fuzz-shop");
        fuzz::copyFolder(fuzz::sourceAssets() + "/configs", gVariants[i].root + "/configs");
        gVariants[i].input = gVariants[i].root + "/configs/" + files[i];
    }
    // Locks come from the saved progress and the levels: a fresh save, the shipped levels.
    if (!eng::KeyValueStore::getInstance().open(fuzz::makeScratchDir("kunoichi-fuzz-save"), game_identity::kStoreFileName)) std::abort();
    if (!SaveManager::getInstance().loadData(PlayerType::Kunoichi)) std::abort();
    useRoot(gVariants[0].root);
    LevelManager::getInstance().load();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ShopManager& shop = ShopManager::getInstance();
    NullFighter fighter;
    for (const Variant& v : gVariants) {
        fuzz::writeFile(v.input, data, size);
        useRoot(v.root);
        shop.unload();
        try {
            shop.load();
        } catch (const DataError&) {
            continue; // refused with a message: what bad content should get
        }
        shop.reload();
        for (int id : shop.getPowerUpIds()) {
            PowerUpItem& item = shop.getPowerUpById(id);
            (void)item.getDesc();
            item.bought = true; // as if bought, so that equipping applies it
        }
        shop.equip(&fighter);
        for (int id : shop.getCostumeIds()) shop.getCostumeById(id).equip(&fighter);
    }
    shop.unload();
    return 0;
}
