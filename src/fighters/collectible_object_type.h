// CollectibleObjectType: what a killed enemy may leave on the ground. The numbers are
// fixed (wave entries name them); 0 is no item.
#pragma once

enum class CollectibleObjectType : int {
    None = 0,
    GoldItem01 = 1, // gold + 10
    GoldItem02 = 2, // gold + 30
    GoldItem03 = 3, // gold + 70
    FoodItem01 = 4, // heals 30 % of max hp
    FoodItem02 = 5, // heals 50 %
    FoodItem03 = 6, // rage + 50 %
};

constexpr int kCollectibleTypeCount = 6; // types 1 to 6
