/*
 * Turns the designed attacks into a property list and writes it to disk. Blow counts come from the
 * figure, so the figure must already be in the content, with its blows recorded, when this runs.
 * Every attack is checked before the file is opened, so a bad one leaves an existing file
 * untouched.
 */
#include "animgen/attack_table.h"

#include <algorithm>
#include <fstream>

#include "engine/core/plist.h"
#include "engine/core/value.h"

namespace animgen {

bool writeAttackTable(const Content& c, const std::string& path, std::string* error) {
    const Figure* kunoichi = c.findFigure("kunoichi");
    if (!kunoichi) {
        if (error) *error = path + ": the kunoichi figure is not generated";
        return false;
    }
    eng::ValueVector attacks;
    for (const AttackSpec& a : kunoichiAttacks()) {
        int hits = a.timedBlows;
        // An attack with timed blows takes its count straight from the spec: AttackSkill04 gets 7
        // without any look-up.
        if (hits == 0) {
            for (const char* anim : a.animations) {
                auto it = kunoichi->blows.find(anim);
                if (it == kunoichi->blows.end()) {
                    if (error) *error = path + ": " + a.type + ": kunoichi's '" + anim + "' deals no blow";
                    return false;
                }
                // Either animation may be drawn, so the larger count wins: 2 and 3 give 3.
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
            // The blow count doubles as the id of the last blow.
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
    // A failed open shows up here too, since the stream stays failed.
    if (!out) {
        if (error) *error = path + ": cannot write";
        return false;
    }
    return true;
}

} // namespace animgen
