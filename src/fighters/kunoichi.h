// Kunoichi: the playable fighter (PlayerType 1). Skeleton "Kunoichi", attack file
// "kunoichi.plist" (its attack table plus "counterDistance", int points, required).
// Skill 1 carries her forward by the counter distance, the counter effect playing
// where she stood; skill 4 deals its seven blows on a clock instead of by its box.
#pragma once

#include <string>

#include "engine/scene/ref.h"
#include "fighters/player.h"

class Kunoichi final : public Player {
public:
    static constexpr const char* kCustomFile = "kunoichi.plist";
    static constexpr const char* kCounterAnim = "counter_attack";
    static constexpr const char* kCostumeAnimFormat = "%s_costume%02d"; // the worn costume's counter effect
    // Skill 4: seconds after it starts -> hit index.
    struct TimedHit {
        float time;
        int hitIndex;
    };
    static constexpr TimedHit kSkill04Hits[] = {{1.0f, 1}, {1.15f, 2}, {1.3f, 3}, {1.45f, 4},
                                                {1.6f, 5}, {1.7f, 6},  {1.85f, 7}};

    // Builds and sets her up from the saved progress; nullptr (with a message on
    // stderr) when set-up fails.
    static eng::RefPtr<Kunoichi> create();
    // What a fight needs of her data, checked at launch so that broken data stops the
    // launch instead of leaving a fight without its fighter: the attack file read as
    // set-up reads it, and her skeleton and its effects parsed. False with error naming
    // the file and the key or item.
    static bool checkData(std::string* error);

    SkeletonType getSkeletonType() const override { return SkeletonType::Kunoichi; }
    const char* getSFX(PlayerSFXType type) const override;
    const char* getCustomFileName() const override { return kCustomFile; }
    void setCurrentAttack(PlayerAttackType type) override;
    // Player's set-up, then the counter effect behind her and its costume animation.
    bool initialize() override;
    // The attack table, then "counterDistance".
    void loadCustoms(const eng::ValueMap& file) override;

    int getCounterDistance() const { return counterDistance_; }
    const std::string& getCounterAnimName() const { return counterAnim_; }
    eng::SkeletonNode* getCounterEffect() const { return counterEffect_; }

private:
    Kunoichi();
    ~Kunoichi() override;

    eng::SkeletonNode* counterEffect_ = nullptr; // owned child, counter distance behind her
    int counterDistance_ = 0;
    std::string counterAnim_ = kCounterAnim;
};
