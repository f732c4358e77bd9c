#include "app/game_config.h"

#include <cstdlib>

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

namespace {

// A number may be stored as an integer, a real, or numeric text; anything else
// (a word, a dictionary, an empty string) would silently become 0 and is refused.
bool readNumber(const eng::ValueMap& dict, const char* key, double& out, std::string& why) {
    auto it = dict.find(key);
    if (it == dict.end()) {
        why = std::string("missing key '") + key + "'";
        return false;
    }
    const eng::Value& v = it->second;
    if (v.isNumber()) {
        out = v.asDouble();
        return true;
    }
    if (v.getType() == eng::Value::Type::String) {
        const std::string& s = v.asString();
        char* end = nullptr;
        const double d = std::strtod(s.c_str(), &end);
        if (!s.empty() && end && *end == '\0') {
            out = d;
            return true;
        }
    }
    why = std::string("key '") + key + "' is " + eng::Value::typeName(v.getType()) +
          (v.getType() == eng::Value::Type::String ? " \"" + v.asString() + "\"" : std::string()) +
          ", expected a number";
    return false;
}

} // namespace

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
    const eng::ValueMap& dict = root->asMap();

    // Read all ten before assigning any, so a bad file never leaves a half-set config.
    static constexpr const char* kKeys[10] = {
        "AttackedMove", "DefendMove", "FallMove", "AttackJumpStart", "AttackJumpEnd",
        "WaitForNextAttack", "CountdownSkill01", "CountdownSkill02", "CountdownSkill03", "CountdownSkill04"};
    double values[10];
    for (int i = 0; i < 10; ++i) {
        std::string why;
        if (!readNumber(dict, kKeys[i], values[i], why)) {
            if (error) *error = std::string(kFileName) + ": " + why;
            return false;
        }
    }
    AttackedMove = eng::Value(values[0]).asInt();
    DefendMove = eng::Value(values[1]).asInt();
    FallMove = eng::Value(values[2]).asInt();
    AttackJumpStart = static_cast<float>(values[3]);
    AttackJumpEnd = static_cast<float>(values[4]);
    WaitForNextAttack = static_cast<float>(values[5]);
    CountdownSkill01 = static_cast<float>(values[6]);
    CountdownSkill02 = static_cast<float>(values[7]);
    CountdownSkill03 = static_cast<float>(values[8]);
    CountdownSkill04 = static_cast<float>(values[9]);
    return true;
}
