#include "enemies/boss.h"

#include "app/sound_utils.h"
#include "engine/scene/input.h" // Node's listener handles are destroyed here

void Boss::attacked(int hitIndex, int damage) {
    // Recording on the forgetting call too would end checkNewWave as soon as the
    // player's attack is over, and a wave held back by a crowded field would be lost.
    if (hitIndex >= 1) lastHpFraction_ = getHp();
    Enemy::attacked(hitIndex, damage);
}

bool Boss::checkFall(float previousFraction) const {
    const float now = getHp();
    for (const float t : kPhaseThresholds)
        if (previousFraction > t && now <= t) return true;
    return false;
}

void Boss::startEntrance(const char* sound, int sfxPriority) {
    SoundUtils::playSound(sound, sfxPriority);
    setPositionX(kEntranceX);
    faceLeft();
}
