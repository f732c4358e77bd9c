#include "fight/skill_cooldowns.h"

#include <algorithm>

void SkillCooldowns::setUp(int i, float full, float seconds) {
    Skill& s = at(i);
    s.full = s.cover = full;
    // A zero cooldown would divide by zero; the shortest one makes the skill ready at once.
    s.step = full * kTick / std::max(seconds, kShortest);
    s.ready = false;
}

bool SkillCooldowns::tick(int i) {
    Skill& s = at(i);
    if (s.cover > 0.f) s.cover -= s.step;
    if (s.cover > kReadyCover || s.ready) return false;
    s.ready = true;
    s.cover = 0.f;
    return true;
}

void SkillCooldowns::restart(int i) {
    Skill& s = at(i);
    s.cover = s.full;
    s.ready = false;
}

void SkillCooldowns::clearAll() {
    for (Skill& s : skills_) s.cover = 0.f;
}
