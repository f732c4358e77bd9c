// The same seed and the same messages replay a fight exactly, frame by frame.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fighters/player_fixture.h"

using namespace fighters_test;

namespace {

// A script of six seconds: a combo (charge presses drawn by chance) that carries her
// through the enemy in front, blows from both sides, a knock-down, a step, attack
// presses, a skill and the rage special.
std::vector<std::string> playScript(std::uint64_t seed) {
    FightWorld world(seed);
    EXPECT_TRUE(world.isReady()) << world.getError();
    if (!world.isReady()) return {};
    auto player = Kunoichi::create();
    auto front = TestEnemy::create();
    auto back = TestEnemy::create();
    world.setPlayer(player, kPlayerX);
    world.addEnemy(front, kEnemyX, true);
    world.addEnemy(back, kPlayerX - 120, false);
    front->setTarget(player.get());
    back->setTarget(player.get());
    player->addChargeChance(30); // more charge presses to draw

    auto send = [&](MessageType t) { MessageDispatcher::getInstance().discharge(player.get(), t); };
    // The enemies walk up to her before they strike (the script's stand-in for their AI).
    auto closeIn = [&](TestEnemy& e, float offset) {
        e.setPositionX(player->getPositionX() + offset);
        e.setFacing(offset > 0 ? Character::kFacingLeft : Character::kFacingRight);
    };
    std::vector<std::string> trace;
    for (int frame = 0; frame < 360; ++frame) {
        switch (frame) {
        case 10: case 17: case 24: case 31: case 38: send(MessageType::AttackPress); break;
        case 60: front->strike(30); break;
        case 70: front->endStrike(); break;
        case 120: closeIn(*front, 80); break;
        case 130: front->strike(25); break;
        case 140: front->endStrike(); break;
        case 150: closeIn(*back, -80); back->strike(90, true); break;
        case 160: back->endStrike(); break;
        case 230: send(MessageType::MoveRight); break;
        case 236: send(MessageType::StopMoving); break;
        case 262: send(MessageType::AttackPress); break;
        case 264: closeIn(*front, 80); front->strike(40); break;
        case 274: front->endStrike(); break;
        case 300: send(MessageType::Skill03); break;
        case 340: player->increaseRage(100); send(MessageType::SpecialAttack); break;
        default: break;
        }
        world.step();
        std::ostringstream line;
        line << frame << " " << stateName(player->getStateMachine().getCurrentState()) << " x " << player->getPositionX()
             << " hp " << player->getCurrentHp() << " hit " << player->getHitIndex() << " rage " << player->getRage();
        for (const auto& e : {front, back})
            line << " | x " << e->getPositionX() << " hp " << e->getCurrentHp() << " hit " << e->getHitIndex();
        trace.push_back(line.str());
    }
    return trace;
}

} // namespace

TEST(FightReplay, SameSeedAndMessagesGiveTheSameFightFrameByFrame) {
    const std::vector<std::string> first = playScript(7);
    const std::vector<std::string> second = playScript(7);
    ASSERT_EQ(first.size(), 360u);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
    // The script must really fight: she and the enemy in front both took blows.
    const std::string& last = first.back();
    const std::string her = last.substr(0, last.find('|'));
    const std::string front = last.substr(last.find('|'), last.rfind('|') - last.find('|'));
    EXPECT_EQ(her.find(" hp 820 "), std::string::npos) << last;
    EXPECT_EQ(front.find(" hp 1000 "), std::string::npos) << last;
}
