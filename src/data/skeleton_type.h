// SkeletonType: the index of an entry in "skel-param.plist", by which every
// skeletal animation is made. The numbers are file positions; never renumber.
#pragma once

enum class SkeletonType : int {
    None = 0, // no node of this type is made; the file keeps an element here
    Kunoichi = 1,
    ZombiePirate01 = 2,
    ZombiePirate02 = 3,
    Goblin = 4,
    SkeletonArcher = 5,
    Sahagin = 6,
    Lamia = 7,
    Elemental = 8,
    Hog = 9,
    IceLizard = 10,
    Orge = 11,
    Harpy = 12,
    Fenrir = 13,
    BloodEffect = 14,
    BlockEffect = 15,
    BlowEffect = 16,
    CounterAttackEffect = 17,
    LightningEffect = 18,
    SpecialAttackEffect = 19,
    CriticalEffect = 20,
    PlayerEffect = 21,
    ShopEffect = 22,
    CollectibleItem = 23,
    DefeatedBanner = 24,
    LevelMap = 25,
    StageTitle = 26,
    VictoryBanner = 27,
    WarningBanner = 28,
    PraiseText = 29,
    ZoneMarker = 30,
    FlyingShip = 31,
};

constexpr int kSkeletonTypeCount = 32; // types 0 to 31; the catalog may hold more
