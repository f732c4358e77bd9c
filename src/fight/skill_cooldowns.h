// SkillCooldowns: the four skills' cooldowns as numbers. Each skill's cover starts full
// (its picture's height, points) when the skill is used, shrinks by a step every tick
// (0.5 s) so that it is gone after the skill's cooldown, and the skill is ready once the
// cover is down to 30 points. The HUD draws the cover and the ready look from these.
#pragma once

#include <array>

class SkillCooldowns {
public:
    static constexpr int kSkills = 4;
    static constexpr float kTick = 0.5f;        // s between steps
    static constexpr float kReadyCover = 30.f;  // points: a cover this low means ready
    static constexpr float kShortest = 0.5f;    // s: a shorter cooldown counts as this

    // Skill i's cover is full points high and its cooldown lasts seconds. Not ready.
    void setUp(int i, float full, float seconds);
    bool isSetUp(int i) const { return at(i).full > 0.f; }
    // One tick of skill i; true when it became ready with this tick.
    bool tick(int i);
    // Skill i is used: full cover, not ready.
    void restart(int i);
    // Every cover gone: each skill becomes ready on its next tick (the blessing).
    void clearAll();
    bool isReady(int i) const { return i >= 0 && i < kSkills && at(i).ready; }
    float getCover(int i) const { return at(i).cover; } // points
    float getFull(int i) const { return at(i).full; }

private:
    struct Skill {
        float full = 0.f, cover = 0.f, step = 0.f; // points
        bool ready = false;
    };
    const Skill& at(int i) const { return skills_[static_cast<std::size_t>(i)]; }
    Skill& at(int i) { return skills_[static_cast<std::size_t>(i)]; }
    std::array<Skill, kSkills> skills_{};
};
