#include "animgen/attack_table.h"

#include <algorithm>
#include <fstream>

#include "engine/core/plist.h"
#include "engine/core/value.h"

namespace animgen {

const std::vector<AttackSpec>& kunoichiAttacks() {
    // Combo steps push a little forward so a chain keeps its target in reach; charge
    // forms and skills hit harder, and every chain's last step knocks down.
    static const std::vector<AttackSpec> table = {
        {"Attack01", {"right_attack", "right_attack02"}, 0.05, 160, 0.2, 100, false, 0, 0},
        {"Attack02", {"left_attack", "left_attack02"}, 0.05, 160, 0.2, 90, false, 0, 0},
        {"Attack03", {"attack03"}, 0.08, 180, 0.25, 110, false, 0, 0},
        {"Attack04", {"attack04"}, 0.06, 140, 0.3, 70, false, 0, 0},
        {"Attack05", {"attack05"}, 0.1, 220, 0.35, 160, true, 0, 0},
        {"AttackCharge01", {"charge_attack01"}, 0.1, 200, 0.4, 90, false, 0, 0},
        {"AttackCharge02", {"charge_attack02"}, 0.1, 180, 0.45, 70, false, 0, 0},
        {"AttackCharge03", {"charge_attack03"}, 0.12, 260, 0.35, 190, false, 0, 0},
        {"AttackCharge04", {"charge_attack04"}, 0.1, 150, 0.6, 60, false, 0, 0},
        {"AttackCharge05", {"charge_attack05"}, 0.15, 240, 0.5, 120, true, 180, 0},
        {"AttackJump01", {"jump_attack01"}, 0, 120, 0.3, 110, false, 0, 0},
        {"AttackJump02", {"jump_attack02"}, 0, 120, 0.35, 80, true, 120, 0},
        {"AttackSpecial", {"special_attack01"}, 0, 0, 10, 60, true, 300, 0},
        {"AttackSkill01", {"counter_attack"}, 0, 0, 10, 200, true, 0, 0},
        {"AttackSkill02", {"charge_attack04"}, 0.1, 200, 0.6, 90, true, 130, 0},
        {"AttackSkill03", {"skill03"}, 0.1, 160, 0.7, 110, true, 160, 0},
        {"AttackSkill04", {"skill04"}, 0, 0, 10, 45, true, 120, 7},
    };
    return table;
}

bool writeAttackTable(const Content& c, const std::string& path, std::string* error) {
    const Figure* kunoichi = c.findFigure("kunoichi");
    if (!kunoichi) {
        if (error) *error = path + ": the kunoichi figure is not generated";
        return false;
    }
    eng::ValueVector attacks;
    for (const AttackSpec& a : kunoichiAttacks()) {
        int hits = a.timedBlows;
        if (hits == 0) {
            for (const char* anim : a.animations) {
                auto it = kunoichi->blows.find(anim);
                if (it == kunoichi->blows.end()) {
                    if (error) *error = path + ": " + a.type + ": kunoichi's '" + anim + "' deals no blow";
                    return false;
                }
                hits = std::max(hits, it->second);
            }
        }
        if (hits < 1) {
            if (error) *error = path + ": " + a.type + ": its animations deal no blow";
            return false;
        }
        eng::ValueMap m;
        m["startMove"] = a.startMove;
        m["move"] = a.move;
        m["endMove"] = a.endMove;
        m["damage"] = a.damage;
        m["numHits"] = hits;
        if (a.finisherFalls || a.finisherDamage > 0) {
            eng::ValueMap last;
            last["id"] = hits;
            if (a.finisherDamage > 0) last["damage"] = a.finisherDamage;
            if (a.finisherFalls) last["makeFall"] = true;
            m["hits"] = eng::ValueVector{eng::Value(last)};
        }
        attacks.emplace_back(m);
    }
    eng::ValueMap root;
    root["attacks"] = attacks;
    root["counterDistance"] = kCounterDistance;
    std::ofstream out(path, std::ios::binary);
    out << eng::toXmlPlist(eng::Value(root));
    if (!out) {
        if (error) *error = path + ": cannot write";
        return false;
    }
    return true;
}

} // namespace animgen
