#include "fighters/item_drop.h"

#include "app/utils.h"

namespace {

// Successive draws, the first that succeeds wins; each is a chance of `chance` in what
// is left (`outOf`), so the shares come out as 35/25/10/15/10/5 of 100.
struct Draw {
    int chance;
    int outOf;
    CollectibleObjectType type;
};
constexpr Draw kDraws[] = {
    {35, 100, CollectibleObjectType::GoldItem01}, {25, 65, CollectibleObjectType::GoldItem02},
    {10, 40, CollectibleObjectType::GoldItem03},  {15, 30, CollectibleObjectType::FoodItem01},
    {10, 15, CollectibleObjectType::FoodItem02},
};

} // namespace

CollectibleObjectType rollItemDrop(int presetType, int itemChancePercent) {
    if (presetType > 0) return static_cast<CollectibleObjectType>(presetType);
    if (!Utils::isPercentRate(itemChancePercent, 100)) return CollectibleObjectType::None;
    for (const Draw& d : kDraws)
        if (Utils::isPercentRate(d.chance, d.outOf)) return d.type;
    return CollectibleObjectType::FoodItem03;
}
