#!/usr/bin/env python3
"""Writes the game's catalog data files under assets/configs from the tables below.

The tables are the design; the plists are its output. Edit here, run
`python3 tools/content/make_data.py`, then `balance --write` to refresh docs/balance.md.
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "configs")

# --- Player: one row per level 1..15 ------------------------------------------------
# HP and ATK grow by a fixed step, DEF by 2 (each point is 10 more hit points in the
# fight); EXP is what passing from this level to the next costs.
PLAYER_EXP = [100, 180, 260, 350, 450, 560, 680, 810, 950, 1100, 1260, 1430, 1610, 1800, 2000]
def player_levels():
    rows = []
    for i in range(15):
        rows.append({"HP": 800 + 110 * i, "ATK": 40 + 7 * i, "DEF": 2 + 2 * i, "EXP": PLAYER_EXP[i]})
    return rows

# --- Monsters, in EnemyStatsType order ----------------------------------------------
COMMON = ["HP", "ATK", "MoveSpeed", "IdleRate", "BlockRate", "ChargeAttackRate",
          "CounterAttackRate", "BackSpeed", "ImmediateAttack", "IdleBeforeAttack", "Gold"]
MONSTERS = [
    # name,                HP,  ATK, speed, idle, block, charge, counter, back, imm, idleT, gold, extra
    ("ZombiePirate01",      300,  30, 120, 100,  0, 20,  0,   0, 0, 1.2,    5, {}),
    ("ZombiePirate01Upgraded", 520, 48, 140, 90, 10, 30,  5,   0, 2, 1.0,    9, {}),
    ("ZombiePirate02",      380,  36, 110, 100, 10, 25,  0,   0, 0, 1.3,    6, {}),
    ("ZombiePirate02Upgraded", 650, 58, 130, 90, 20, 35, 10,   0, 2, 1.1,   11, {}),
    ("SkeletonArcher",      260,  40, 100, 100,  0,  0,  0, 180, 0, 1.5,    7, {}),
    ("SkeletonArcherUpgraded", 460, 62, 110, 90,  0, 20,  0, 220, 3, 1.2,   12, {}),
    ("Goblin",              320,  34, 160, 100,  0, 30,  0, 150, 0, 1.0,    6, {}),
    ("GoblinUpgraded",      560,  54, 180,  80,  5, 40, 10, 180, 2, 0.8,   11, {}),
    ("Sahagin",             900,  60, 120, 100, 25, 30, 15,   0, 0, 1.2,   20, {}),
    ("SahaginUpgraded",    1400,  85, 130,  90, 35, 40, 20,   0, 2, 1.0,   30, {}),
    ("Lamia",              1600,  80, 110,  90,  0, 30, 20, 120, 2, 1.2,   35, {"CounterAttackMove": 150}),
    ("Elemental",           700,  70, 100, 100,  0,  0,  0, 200, 0, 1.6,   18, {}),
    ("Hog",                 750,  65, 200, 100,  0, 35, 15,   0, 0, 1.0,   16, {"CounterAttackMove": 260}),
    ("IceLizard",          1000,  75, 120,  90, 15, 30,  0, 160, 2, 1.1,   22, {"MediumAttackMove": 300, "FarAttackMove": 420}),
    ("Orge",               1300,  90,  90, 100, 30, 30, 20,   0, 0, 1.4,   26, {"CounterAttackMove": 200}),
    ("SahaginBoss",        6000, 110, 130,  80, 40, 45, 25,   0, 3, 0.9,  300, {}),
    ("Harpy",              9000, 130, 180,  80,  0,  0,  0, 260, 3, 0.8,  500, {"InvulnerableMove": 600, "Attack05Move": 350}),
    ("LamiaBoss",         12000, 150, 120,  80,  0, 45, 30, 160, 3, 0.9,  600, {"CounterAttackMove": 150}),
    ("Fenrir",            20000, 180, 220,  70,  0,  0,  0, 300, 4, 0.7, 1000,
        {"NearAttack01Move": 180, "NearAttack02Move": 200, "FarAttack01Move": 500,
         "FarAttack02Move": 450, "SpinAttackMove": 380}),
]
def monsters():
    rows = []
    for m in MONSTERS:
        row = dict(zip(COMMON, m[1:12]))
        row["IdleBeforeAttack"] = float(row["IdleBeforeAttack"])
        row.update(m[12])
        rows.append(row)
    return rows

# --- Levels -------------------------------------------------------------------------
# Kinds (EnemyParamType): 0 ZombiePirate01, 1 ZombiePirate02, 2 SkeletonArcher, 3 Goblin,
# 4 Sahagin, 5 Lamia, 6 Elemental, 7 Hog, 8 IceLizard, 9 Orge. A kind written with a
# trailing "u" is the upgraded variant. Kinds with an entrance (2, 3, 6, 7) cycle
# through the entrance positions; the others walk in from alternating sides.
ENTRANCE_KINDS = {2, 3, 6, 7}
GOLD01, GOLD02, GOLD03, FOOD01, FOOD02, FOOD03 = 1, 2, 3, 4, 5, 6

def L(exp, gold, unlock, waves, boss=0, next_exp=None, next_gold=None, drops=None):
    return dict(exp=exp, gold=gold, unlock=unlock, waves=waves, boss=boss,
                next_exp=next_exp, next_gold=next_gold, drops=drops or {})

# Each wave is a string of kinds; drops maps (wave, entry) to a fixed drop item.
ZONES = [
    ("beach01", ["bgm2", "bgm4"], [
        L(110, 150, "1", ["0 1 0", "1 0 1 0"], drops={(1, 3): FOOD01}),
        L(150, 200, "2", ["0 1 3", "1 0 3 0", "3 1 0 1"], drops={(2, 3): GOLD02}),
        L(190, 260, "3", ["1 0 3 2", "2 3 1 0", "0u 1 3 2 1"], drops={(2, 0): FOOD01}),
        L(240, 320, "4,7", ["3 2 1 0", "4 1 2 3", "0u 1u 2 3 4"], drops={(2, 4): FOOD02}),
        L(400, 600, "5,6", ["1 0 2", "3 1 0"], boss=1, drops={(1, 2): FOOD02}),
    ]),
    ("forest", ["bgm5", "bgm8"], [
        L(320, 420, "8", ["9 7 0 1", "7 1 9 0", "1 9 7 0 7"], drops={(2, 4): FOOD01}),
        L(380, 480, "9", ["1u 9 7 2", "7 2 1u 9", "2 9 1u 7 1u"], drops={(2, 2): GOLD02}),
        L(440, 540, "10", ["0u 1u 9 3 7", "0 9 3 0u 7", "1u 3 9 0u 0 9"], drops={(2, 4): FOOD02}),
        L(500, 620, "11", ["0u 1u 3 2 9", "5 0u 3 2 7", "2 1u 5 3 0u 9"], drops={(1, 0): GOLD03}),
        L(560, 700, "12", ["4 1u 7 9", "5 3 7 9 4", "4 1u 5 7 9 3"], drops={(2, 2): FOOD02}),
        L(620, 780, "", ["5 4 0u 1u", "7 9 4 5 0u", "4 1u 7 9 5 0u"], drops={(2, 5): GOLD03}),
        L(680, 860, "15", ["5 4 0u 1u 7", "9 7 4 5 1u", "4 0u 7 9 5 1u", "5 9 4 7"], drops={(3, 3): FOOD03}),
        L(900, 1200, "13,14", ["1u 9 7", "0u 7 9"], boss=2, drops={(1, 2): FOOD02}),
    ]),
    ("beach02", ["bgm9", "bgm11"], [
        L(760, 940, "16", ["8 0u 1u 7", "9 8 1u 7 0u", "8 9 7 1u 0u"], drops={(2, 4): FOOD01}),
        L(820, 1020, "", ["2u 8 6 1u 9", "6 7 2u 8 1u 9", "2u 6 8 7 1u 6"], drops={(2, 5): GOLD03}),
        L(880, 1100, "18", ["2u 8 6 3u 9", "7 9 2u 3u 8 1u", "6 8 3u 2u 7 9"], drops={(1, 4): FOOD02}),
        L(940, 1180, "", ["2u 8 6 3u 9", "5 1u 2u 8 6 9", "3u 6 8 5 2u 1u"], drops={(2, 3): GOLD03}),
        L(1200, 1600, "19", ["8 6 3u", "2u 8 1u"], boss=3, drops={(1, 2): FOOD03}),
        L(1000, 1260, "", ["4u 2u 8 6 9", "3u 4u 8 6 2u 9", "6 8 4u 3u 2u 8"], drops={(2, 5): FOOD02}),
        L(1060, 1340, "", ["4u 2u 8 6 3u", "5 4u 8 6 2u", "6 8 4u 3u 5 2u", "4u 8 6 5"], drops={(3, 3): GOLD03}),
        L(1120, 1420, "", ["4u 2u 8 6 3u", "5 4u 8 6 2u 3u", "6 8 4u 3u 5 2u", "5u 4u 8 6"], drops={(3, 0): FOOD03}),
        L(1600, 2400, "20", ["8 6 4u", "3u 8 2u 6"], boss=4, drops={(1, 3): FOOD02}),
    ]),
]

WAVE_GAP = 1.5    # s between the entries of a wave
ENTRANCES = [2, 3, 4]

def make_wave(text, wave_index, drops, counter):
    entries = []
    for e, token in enumerate(text.split()):
        upgraded = token.endswith("u")
        kind = int(token.rstrip("u"))
        if kind in ENTRANCE_KINDS and counter["entrance"] % 2 == 1:
            position = ENTRANCES[(counter["entrance"] // 2) % len(ENTRANCES)]
        else:
            position = counter["side"] % 2
            counter["side"] += 1
        if kind in ENTRANCE_KINDS:
            counter["entrance"] += 1
        entry = {"type": kind, "position": position, "delay": round(e * WAVE_GAP, 2)}
        if upgraded:
            entry["isUpgrade"] = True
        if (wave_index, e) in drops:
            entry["dropItem"] = drops[(wave_index, e)]
        entries.append(entry)
    return {"enemies": entries}

def level_dict(level):
    counter = {"side": 0, "entrance": 0}
    d = {
        "exp": level["exp"],
        "gold": level["gold"],
        "nextExp": level["next_exp"] if level["next_exp"] is not None else level["exp"] // 3,
        "nextGold": level["next_gold"] if level["next_gold"] is not None else level["gold"] // 4,
        "unlockedItemIds": level["unlock"],
        "waves": [make_wave(w, i, level["drops"], counter) for i, w in enumerate(level["waves"])],
    }
    if level["boss"]:
        d["bossType"] = level["boss"]
    return d

# --- Shop -----------------------------------------------------------------------------
POWERUPS = [
    (1, "Iron Charm", 300, {"HP": 100}),
    (2, "Sharp Kunai", 400, {"ATK": 10}),
    (3, "Leather Guard", 400, {"DEF": 3}),
    (4, "Light Sandals", 500, {"SPEED": 40}),
    (5, "Herbal Pouch", 900, {"AutoHP": 2}),
    (6, "Fury Bead", 900, {"AutoRage": 1}),
    (7, "Lucky Coin", 800, {"MoreCollectible": 5}),
    (8, "Keen Eye", 800, {"MoreCritial": 5}),
    (9, "Jade Charm", 1500, {"HP": 250}),
    (10, "Steel Kunai", 1800, {"ATK": 25}),
    (11, "Chain Guard", 1800, {"DEF": 8}),
    (12, "Wind Sandals", 2000, {"SPEED": 80}),
    (13, "Spirit Pouch", 3500, {"AutoHP": 4, "HP": 150}),
    (14, "Dragon Bead", 3500, {"AutoRage": 2, "ATK": 15}),
    (15, "Golden Coin", 3000, {"MoreCollectible": 10}),
    (16, "Hawk Eye", 3000, {"MoreCritial": 10, "ATK": 10}),
    (17, "Starter Scroll", 150, {"HP": 50, "ATK": 5}),
    (18, "Oni Mask", 6000, {"HP": 400, "DEF": 10}),
    (19, "Shadow Blade", 7000, {"ATK": 50, "MoreCritial": 5}),
    (20, "Phoenix Feather", 9000, {"AutoHP": 5, "AutoRage": 2, "HP": 300}),
]

COSTUMES = [
    (0, "Kunoichi", {}),
    (1, "Crimson Wind", {"HP": 100}),
    (2, "Night Shade", {"ATK": 10, "DEF": 2}),
    (3, "Sakura Dancer", {"SPEED": 30, "HP": 50}),
    (4, "Oni Hunter", {"ATK": 20, "DEF": 5}),
]

def costume(cid, name, effects):
    d = {"id": cid, "name": name, "skin": "costume%02d" % cid, "avatar": "avatar-costume%02d" % cid,
         "icon": "icon-costume%02d" % cid, "image": "image-costume%02d" % cid}
    if effects:
        d["effects"] = effects
    return d

def write(rel, value):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        plistlib.dump(value, f, sort_keys=True)

def main():
    write("stats-kunoichi.plist", player_levels())
    write("monsters.plist", monsters())
    write("zones/zones.plist", [{"name": n, "sounds": s, "numLevel": len(levels)} for n, s, levels in ZONES])
    for name, _, levels in ZONES:
        for j, level in enumerate(levels):
            write("zones/%s/level%02d.plist" % (name, j), level_dict(level))
    write("powerups.plist", [{"id": i, "name": n, "price": p, "effects": e} for i, n, p, e in POWERUPS])
    write("costumes.plist", [{"costumes": []}, {"costumes": [costume(*c) for c in COSTUMES]}])

if __name__ == "__main__":
    main()
