#include "data/game_config.h"

#include "data/data_reader.h"
#include "engine/core/file_utils.h"

int GameConfig::AttackedMove = 0;
int GameConfig::DefendMove = 0;
int GameConfig::FallMove = 0;
float GameConfig::AttackJumpStart = 0;
float GameConfig::AttackJumpEnd = 0;
float GameConfig::WaitForNextAttack = 0;
float GameConfig::CountdownSkill01 = 0;
float GameConfig::CountdownSkill02 = 0;
float GameConfig::CountdownSkill03 = 0;
float GameConfig::CountdownSkill04 = 0;

bool GameConfig::load(std::string* error) {
    std::string readError;
    auto root = eng::FileUtils::getInstance().readPlist(kFileName, &readError);
    if (!root) {
        if (error) *error = readError;
        return false;
    }
    if (root->getType() != eng::Value::Type::Map) {
        if (error) *error = std::string(kFileName) + ": root is " + eng::Value::typeName(root->getType()) + ", expected a dictionary";
        return false;
    }
    // Read all ten before assigning any, so a bad file never leaves a half-set config.
    // The typed reader refuses words, "nan" and values beyond the member's type.
    const DataReader r(root->asMap(), kFileName);
    try {
        const int attackedMove = r.requireInt("AttackedMove");
        const int defendMove = r.requireInt("DefendMove");
        const int fallMove = r.requireInt("FallMove");
        const float reals[7] = {r.requireFloat("AttackJumpStart"),  r.requireFloat("AttackJumpEnd"),
                                r.requireFloat("WaitForNextAttack"), r.requireFloat("CountdownSkill01"),
                                r.requireFloat("CountdownSkill02"),  r.requireFloat("CountdownSkill03"),
                                r.requireFloat("CountdownSkill04")};
        AttackedMove = attackedMove;
        DefendMove = defendMove;
        FallMove = fallMove;
        AttackJumpStart = reals[0];
        AttackJumpEnd = reals[1];
        WaitForNextAttack = reals[2];
        CountdownSkill01 = reals[3];
        CountdownSkill02 = reals[4];
        CountdownSkill03 = reals[5];
        CountdownSkill04 = reals[6];
    } catch (const DataError& e) {
        if (error) *error = e.what();
        return false;
    }
    return true;
}
