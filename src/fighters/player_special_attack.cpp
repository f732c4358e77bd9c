#include "fighters/player_special_attack.h"

#include "fighters/player.h"

namespace {

constexpr PlayerAttackRow kSpecialRow{PlayerAttackType::AttackSpecial, "special_attack01", nullptr,
                                      PlayerSFXType::SfxSpecial};

} // namespace

PlayerAttackSpecial* PlayerAttackSpecial::getInstance() {
    static PlayerAttackSpecial instance;
    return &instance;
}

PlayerAttackSpecial::PlayerAttackSpecial() : PlayerAttack(kSpecialRow) {}

void PlayerAttackSpecial::onUpdate(Player* player, float dt) {
    player->addStateTime(dt);
    const float t = player->getStateTime();
    if (t >= kSteerStart && t <= kSteerEnd) player->setPositionX(player->getPositionX() + player->getVelocity() * dt);
}
