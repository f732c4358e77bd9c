#include "fighters/kunoichi.h"

#include <cstdio>
#include <iterator>

#include "data/data_reader.h"
#include "data/save_manager.h"
#include "data/skeleton_manager.h"
#include "engine/core/file_utils.h"
#include "engine/scene/input.h" // Node's listener handles are destroyed here
#include "engine/skeleton/skeleton_node.h"

namespace {

// By PlayerSFXType value; nullptr where the value has no sound.
constexpr const char* kSfxFiles[] = {
    "ck1.mp3",  "ck2.mp3",  "ck3.mp3",  "ck4.mp3",  "ck5.mp3",  // attacks 1-5
    "ck22.mp3", "ck26.mp3", "ck7.mp3",  "ck25.mp3", "ck27.mp3", // charge attacks 1-5
    "ck10.mp3", "ck11.mp3",                                     // jump attacks
    "ck18.mp3",                                                 // special
    "ck13.mp3", "ck24.mp3", "ck8.mp3",                          // skills 1, 3, 4
    "ck9.mp3",                                                  // jump
    nullptr,    nullptr,
    "ck14.mp3",                                                 // hurt
    "ck15.mp3", "ck20.mp3",                                     // falls
    "ck16.mp3",                                                 // die
};

} // namespace

Kunoichi::Kunoichi() = default;
Kunoichi::~Kunoichi() = default;

eng::RefPtr<Kunoichi> Kunoichi::create() {
    eng::RefPtr<Kunoichi> k(new Kunoichi());
    if (!k->setUp()) return nullptr;
    return k;
}

const char* Kunoichi::getSFX(PlayerSFXType type) const {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= static_cast<int>(std::size(kSfxFiles))) return nullptr;
    return kSfxFiles[i];
}

bool Kunoichi::checkData(std::string* error) {
    std::string why;
    const eng::ValueMap customs = eng::FileUtils::getInstance().readValueMap(kCustomFile, &why);
    if (!why.empty()) {
        if (error) *error = why;
        return false;
    }
    try {
        PlayerAttackTable table;
        readPlayerAttackTable(customs, kCustomFile, table);
        DataReader(customs, kCustomFile).requireInt("counterDistance");
    } catch (const DataError& e) {
        if (error) *error = e.what();
        return false;
    }
    for (SkeletonType type : {SkeletonType::Kunoichi, SkeletonType::PlayerEffect, SkeletonType::CounterAttackEffect})
        if (!SkeletonManager::getInstance().checkFiles(type, error)) return false;
    return true;
}

void Kunoichi::loadCustoms(const eng::ValueMap& file) {
    Player::loadCustoms(file);
    counterDistance_ = DataReader(file, kCustomFile).requireInt("counterDistance");
}

bool Kunoichi::initialize() {
    if (!Player::initialize()) return false;
    counterEffect_ = addOwnedSkeleton(SkeletonType::CounterAttackEffect);
    if (counterEffect_) counterEffect_->setPositionX(static_cast<float>(-counterDistance_));
    const int costume = SaveManager::getInstance().getInt(SaveKey::WornCostume, 0);
    if (costume > 0) {
        char name[64];
        std::snprintf(name, sizeof name, kCostumeAnimFormat, kCounterAnim, costume);
        counterAnim_ = name;
    }
    return true;
}

void Kunoichi::setCurrentAttack(PlayerAttackType type) {
    Player::setCurrentAttack(type);
    if (type == PlayerAttackType::AttackSkill04) {
        for (const TimedHit& hit : kSkill04Hits) setAttackHit(hit.time, hit.hitIndex);
        setCountingHits(false);
    } else if (type == PlayerAttackType::AttackSkill01) {
        // The effect is her child, counter distance behind her: after the jump it shows
        // where she stood.
        moveForward(static_cast<float>(counterDistance_));
        if (counterEffect_) counterEffect_->setAnimation(counterAnim_, false);
    }
}
