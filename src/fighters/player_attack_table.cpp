#include "fighters/player_attack_table.h"

#include "data/data_reader.h"

namespace {

constexpr int kMaxHits = 100; // blows per attack; the longest shipped attack has 12

} // namespace

void readPlayerAttackTable(const eng::ValueMap& file, const std::string& fileName, PlayerAttackTable& table) {
    const DataReader root(file, fileName);
    const eng::ValueVector& attacks = root.requireArray("attacks");
    // Every attack state can be entered in a fight, so a short table is refused here
    // rather than failing in the middle of one.
    if (attacks.size() < static_cast<std::size_t>(kPlayerAttackTypeCount)) {
        root.fail("'attacks' holds " + std::to_string(attacks.size()) + " attacks, " +
                  std::to_string(kPlayerAttackTypeCount) + " needed (one per attack type)");
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(kPlayerAttackTypeCount); ++i) {
        const std::string path = "attacks[" + std::to_string(i) + "]";
        const DataReader attack = root.child(requireDictAt(attacks, i, fileName, "attacks"), path);
        const int damage = attack.requireInt("damage");
        const bool makeFall = attack.getBool("makeFall", false);
        const int numHits = attack.getInt("numHits", 1, IntRange{0, kMaxHits});
        PlayerAttackEntry& entry = table[static_cast<PlayerAttackType>(i + 1)];
        entry.startMove = attack.getFloat("startMove", 0.0f);
        entry.move = attack.getFloat("move", 0.0f);
        entry.endMove = attack.getFloat("endMove", 10.0f);
        for (int n = 1; n <= numHits; ++n) entry.hits[n] = {damage, makeFall};
        if (!attack.has("hits")) continue;
        const eng::ValueVector& hits = attack.requireArray("hits");
        for (std::size_t h = 0; h < hits.size(); ++h) {
            const std::string name = "hits[" + std::to_string(h) + "]";
            const DataReader hit = attack.child(requireDictAt(hits, h, fileName, path + ".hits"), name);
            entry.hits[hit.requireInt("id")] = {hit.getInt("damage", damage), hit.getBool("makeFall", makeFall)};
        }
    }
}
