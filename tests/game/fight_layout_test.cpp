// The shipped fight content: the "Game" layout has every widget the fight screen
// looks up, every picture the layout and the fight name exists, the zones' scenery
// sheets have their four layers at the sizes the parallax needs and tile without a
// seam, the HUD stays on screen at every shape of screen, and uigen writes the same
// bytes every run.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "app/ui_manager.h"
#include "data/zone.h"
#include "engine/core/file_utils.h"
#include "engine/core/plist.h"
#include "engine/render/image_file.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/scene/director.h"
#include "engine/scene/node.h"
#include "engine/ui/parallax_node.h"
#include "fighters/character.h"
#include "test_support/headless_harness.h"
#include "test_support/temp_dir.h"

namespace fs = std::filesystem;
using test_support::HarnessOptions;
using test_support::HeadlessHarness;

namespace {

const std::string kAssets = std::string(KUNOICHI_SOURCE_DIR) + "/assets";
constexpr float kLayerScale = 2.03125f;
constexpr float kDesignHeight = 720.f;
constexpr float kGroundLine = 300.f; // the fighters' feet, points above the bottom on a 720 screen

eng::Value readAsset(const std::string& rel) {
    std::ifstream in(kAssets + "/" + rel, std::ios::binary);
    const eng::Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto v = eng::parsePlist(data, rel, &error);
    EXPECT_TRUE(v.has_value()) << rel << ": " << error;
    return v ? *v : eng::Value();
}

eng::ValueMap gameScene() {
    const eng::Value all = readAsset("configs/scenes.plist");
    for (const auto& s : all.asVector())
        if (s.asMap().at("name").asString() == "Game") return s.asMap();
    ADD_FAILURE() << "scenes.plist has no \"Game\" layout";
    return {};
}

std::string fileNameOf(const eng::ValueMap& e) {
    auto it = e.find("fileName");
    return it != e.end() ? it->second.asString() : e.at("name").asString();
}

// The frames of one sheet: name -> rectangle in its page, and the page's pixels.
struct Sheet {
    std::map<std::string, eng::Rect> frames;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    explicit Sheet(const std::string& base) {
        const eng::ValueMap root = readAsset("images/game/" + base + ".plist").asMap();
        for (const auto& [name, f] : root.at("frames").asMap()) {
            int x, y, w, h;
            EXPECT_EQ(std::sscanf(f.asMap().at("frame").asString().c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4) << name;
            frames[name] = eng::Rect(float(x), float(y), float(w), float(h));
        }
        const std::string page = root.at("metadata").asMap().at("textureFileName").asString();
        std::string error;
        EXPECT_TRUE(eng::loadRGBAFromFile(kAssets + "/images/game/" + page, &width, &height, &rgba, &error)) << error;
    }
    bool has(const std::string& name) const { return frames.count(name) != 0; }
    // Pixel of a frame, x and y from its top-left.
    const std::uint8_t* at(const std::string& name, int x, int y) const {
        const eng::Rect& r = frames.at(name);
        return &rgba[(size_t(r.origin.y + y) * size_t(width) + size_t(r.origin.x + x)) * 4];
    }
};

std::vector<std::string> zoneNames() {
    std::vector<std::string> names;
    const eng::Value zones = readAsset("configs/zones/zones.plist");
    for (const auto& z : zones.asVector()) names.push_back(z.asMap().at("name").asString());
    return names;
}

} // namespace

TEST(FightLayout, GameLayoutHasEveryWidgetTheFightLooksUpWithItsKind) {
    const eng::ValueMap scene = gameScene();
    std::map<std::string, int> kinds;
    for (const auto& e : scene.at("elements").asVector()) kinds[e.asMap().at("name").asString()] = e.asMap().at("type").asInt();
    constexpr int kImage = 0, kButton = 2, kText = 3, kAny = -1;
    std::vector<std::pair<std::string, int>> wanted = {
        {"hp-bar", kImage},           {"hp-status", kImage},         {"rage-bar", kImage},
        {"rage-status", kImage},      {"boss-hp-bar", kImage},       {"boss-hp-status", kImage},
        {"pause", kButton},           {"moveLeftButton", kButton},   {"moveRightButton", kButton},
        {"jumpButton", kButton},      {"atkPowerButton", kButton},   {"move-left-active", kImage},
        {"move-right-active", kImage}, {"jump-active", kImage},      {"atk-power-active", kImage},
        {"special-atk", kImage},      {"avatar-node", kAny},         {"boss-avatar", kAny},
        {"ic-monster", kImage},       {"goldText", kText},           {"enemyText", kText},
    };
    for (int i = 1; i <= 4; ++i) {
        wanted.push_back({"skill0" + std::to_string(i), kButton});
        wanted.push_back({"skill0" + std::to_string(i) + "-bright", kImage});
    }
    for (const auto& [name, kind] : wanted) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(kinds.count(name)) << "missing widget";
        if (kind != kAny) {
            EXPECT_EQ(kinds[name] == 1 ? kImage : kinds[name], kind);
        }
    }
}

TEST(FightLayout, EveryPictureTheLayoutAndTheFightNameExists) {
    const eng::ValueMap scene = gameScene();
    ASSERT_EQ(scene.at("plistName").asString(), "game");
    const Sheet game("game");
    auto& files = eng::FileUtils::getInstance();
    files.setDefaultRoot(kAssets);
    for (const char* path : {"images", "images/menu", "images/game"}) files.addSearchPath(path);
    auto exists = [&](const std::string& name) { return game.has(name) || files.isFileExist(name + ".png"); };

    for (const auto& v : scene.at("elements").asVector()) {
        const eng::ValueMap& e = v.asMap();
        const int type = e.at("type").asInt();
        if (type == 3) continue;
        const std::string file = fileNameOf(e);
        EXPECT_TRUE(exists(file)) << e.at("name").asString() << " names \"" << file << "\"";
        // skills and pause show their pressed picture; held controls show their "-active" image instead
        if (type == 2 && file != "touch-area") {
            EXPECT_TRUE(exists(file + "-active")) << file << "-active";
        }
    }
    // the equipped costume's avatar and the boss portraits come from the same sheet
    const eng::Value costumes = readAsset("configs/costumes.plist");
    for (const auto& fighter : costumes.asVector())
        for (const auto& costume : fighter.asMap().at("costumes").asVector()) {
            const std::string avatar = costume.asMap().at("avatar").asString();
            EXPECT_TRUE(game.has(avatar)) << avatar;
        }
    for (const char* boss : {"sahagin", "harpy", "lamia", "fenrir"}) EXPECT_TRUE(game.has(boss)) << boss;
    for (const char* file : {"countdown.png", "monster-hp-bar.png", "monster-hp-status.png"})
        EXPECT_TRUE(files.isFileExist(file)) << file;

    // The cooldown cover is laid over a skill at the skill's place: same size, or it
    // would leave part of the skill bright or spill over its neighbour.
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(eng::loadRGBAFromFile(files.fullPathFor("countdown.png"), &w, &h, &rgba));
    for (int i = 1; i <= 4; ++i) {
        const eng::Rect& skill = game.frames.at("skill0" + std::to_string(i));
        EXPECT_EQ(w, int(skill.size.width));
        EXPECT_EQ(h, int(skill.size.height));
    }
    files.setDefaultRoot(fs::current_path().string());
}

TEST(FightLayout, TouchAreasOfTheControlsDoNotOverlap) {
    // The fight grows each held control's touch box from its pressed-look image by a
    // margin (w, h) and moves it by an offset (x, y; y up), anchored at the top-left.
    struct Grow {
        const char* button;
        const char* look;
        float mw, mh, ox, oy;
    };
    const Grow grows[] = {{"moveLeftButton", "move-left-active", 30, 60, -30, 30},
                          {"moveRightButton", "move-right-active", 30, 60, 0, 30},
                          {"jumpButton", "jump-active", 60, 40, -30, 40},
                          {"atkPowerButton", "atk-power-active", 40, 20, -20, 0}};
    const Sheet game("game");
    std::map<std::string, eng::Vec2> pos; // top-left, y from the top
    const eng::ValueMap scene = gameScene();
    for (const auto& v : scene.at("elements").asVector()) {
        float x, y;
        ASSERT_EQ(std::sscanf(v.asMap().at("pos").asString().c_str(), "%f%*c%f", &x, &y), 2);
        pos[v.asMap().at("name").asString()] = {x, y};
    }
    struct Box {
        std::string name;
        float x0, y0, x1, y1; // y from the top
    };
    std::vector<Box> boxes;
    for (const Grow& g : grows) {
        const eng::Size s = game.frames.at(g.look).size;
        const eng::Vec2 p = pos.at(g.look);
        boxes.push_back({g.button, p.x + g.ox, p.y - g.oy, p.x + g.ox + s.width + g.mw, p.y - g.oy + s.height + g.mh});
    }
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "skill0" + std::to_string(i);
        const eng::Size s = game.frames.at(name).size;
        boxes.push_back({name, pos.at(name).x, pos.at(name).y, pos.at(name).x + s.width, pos.at(name).y + s.height});
    }
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.name);
        EXPECT_GE(std::min(b.x1 - b.x0, b.y1 - b.y0), 120.f) << "big enough for a thumb";
        EXPECT_GE(b.x0, 0.f);
        EXPECT_LE(b.x1, 1280.f);
        EXPECT_LE(b.y1, kDesignHeight);
        for (const Box& o : boxes) {
            if (&o == &b) continue;
            const bool overlap = b.x0 < o.x1 && o.x0 < b.x1 && b.y0 < o.y1 && o.y0 < b.y1;
            EXPECT_FALSE(overlap) << "overlaps " << o.name;
        }
    }
}

TEST(FightLayout, ZoneSheetsHaveFourLayersThatFillTheScreenAndTile) {
    for (const std::string& zone : zoneNames()) {
        SCOPED_TRACE(zone);
        const Sheet sheet(zone);
        for (const char* layer : {"layer00", "layer01", "layer02", "layer03"}) ASSERT_TRUE(sheet.has(layer)) << layer;
        for (const char* layer : {"layer00", "layer01", "layer02", "layer03"})
            EXPECT_FLOAT_EQ(sheet.frames.at(layer).size.width * kLayerScale, 2080.f) << layer << " spans the world";
        for (const char* layer : {"layer00", "layer01", "layer02"}) {
            const float h = sheet.frames.at(layer).size.height * kLayerScale;
            EXPECT_GE(h, kDesignHeight) << layer << " reaches the top of a 720 screen";
            EXPECT_LT(h, kDesignHeight + 8) << layer;
        }
        EXPECT_LE(sheet.frames.at("layer03").size.height, 200.f) << "the foreground hugs the bottom";

        const eng::Rect sky = sheet.frames.at("layer00");
        for (int y = 0; y < int(sky.size.height); y += 7)
            for (int x = 0; x < int(sky.size.width); x += 13) ASSERT_EQ(sheet.at("layer00", x, y)[3], 255) << "sky hole at " << x << "," << y;
        // the ground the fighters stand on is solid along the whole world
        const eng::Rect near = sheet.frames.at("layer02");
        const int groundRow = int(near.size.height - kGroundLine / kLayerScale);
        for (int x = 0; x < int(near.size.width); ++x) ASSERT_EQ(sheet.at("layer02", x, groundRow)[3], 255) << "no ground at x " << x;

        // Foreground copies sit side by side: the last column must continue into the
        // first about as smoothly as neighbouring columns continue into each other.
        const eng::Rect front = sheet.frames.at("layer03");
        auto columnStep = [&](int a, int b) {
            long sum = 0;
            for (int y = 0; y < int(front.size.height); ++y)
                for (int ch = 0; ch < 4; ++ch) sum += std::abs(sheet.at("layer03", a, y)[ch] - sheet.at("layer03", b, y)[ch]);
            return double(sum) / front.size.height;
        };
        double typical = 0;
        const int w = int(front.size.width);
        for (int x = 0; x + 1 < w; ++x) typical = std::max(typical, columnStep(x, x + 1));
        EXPECT_LE(columnStep(w - 1, 0), typical + 1.0) << "seam where two foreground copies meet";
        int clear = 0;
        for (int y = 0; y < int(front.size.height); ++y)
            for (int x = 0; x < w; ++x) clear += sheet.at("layer03", x, y)[3] == 0;
        EXPECT_GT(clear, front.size.width * front.size.height / 2) << "mostly transparent";
    }
}

// The HUD over each zone at the three screen shapes the game meets: every widget
// stays on screen, the top bar stays near the top and every thumb control, with its
// pressed look and ready ring, under the fighters' ground line.
// The frames are written to test-output/ for a look.
TEST(FightLayout, HudStaysOnScreenOverEveryZoneAtWideAndTallScreens) {
    const eng::Size frames[] = {{1280, 720}, {1280, 960}, {1440, 720}};
    const std::set<std::string> topBar = {"hp-bar", "rage-bar", "pause", "goldText", "ic-monster", "boss-hp-bar"};
    const std::set<std::string> thumbs = {"move-left",     "move-right",        "jump",          "atk-power",
                                          "move-left-active", "move-right-active", "jump-active", "atk-power-active",
                                          "skill01",       "skill02",           "skill03",       "skill04",
                                          "skill01-bright", "skill02-bright",   "skill03-bright", "skill04-bright"};
    const std::vector<std::string> zones = zoneNames();
    for (size_t i = 0; i < std::size(frames); ++i) {
        const eng::Size frame = frames[i];
        SCOPED_TRACE(std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)));
        HarnessOptions options;
        options.frameSize = frame;
        HeadlessHarness h(options);
        ASSERT_TRUE(h.isReady()) << h.getError();
        auto& ui = UIManager::getInstance();
        ui.unload();
        std::string error;
        ASSERT_TRUE(ui.load(&error)) << error;
        const eng::Size visible = eng::Director::getInstance().getVisibleSize();
        int thumbsSeen = 0;

        // a different zone per shape keeps the run short while looking at all three
        Zone zone(zones[i % zones.size()]);
        auto world = eng::Node::create();
        auto bg = zone.getBackground();
        auto fg = zone.getForeground();
        ASSERT_TRUE(bg && fg);
        world->addChild(bg, 0);
        world->addChild(fg, 4);
        world->setPositionX(-400); // the camera part way into the world
        h.getScene()->addChild(world, 0);
        auto hud = eng::Node::create();
        h.getScene()->addChild(hud, 1);
        ui.loadScene("Game", hud.get());
        h.stepFrames(1);

        for (const auto& child : hud->getChildren()) {
            const std::string& name = child->getName();
            const eng::Size s = child->getContentSize();
            if (s.width < 4) continue; // position markers
            SCOPED_TRACE(name);
            const eng::Vec2 a = child->convertToWorldSpace({0, 0});
            const eng::Vec2 b = child->convertToWorldSpace({s.width, s.height});
            const float slack = 16; // glows may reach past the edge a little
            EXPECT_GE(std::min(a.x, b.x), -slack);
            EXPECT_LE(std::max(a.x, b.x), visible.width + slack);
            EXPECT_GE(std::min(a.y, b.y), -slack);
            EXPECT_LE(std::max(a.y, b.y), visible.height + slack);
            if (topBar.count(name)) {
                EXPECT_GE(std::min(a.y, b.y), visible.height - 180) << "top bar";
            }
            if (thumbs.count(name)) {
                ++thumbsSeen;
                const float groundLine = Character::kGroundLine * visible.height / Character::kDesignHeight;
                EXPECT_LE(std::max(a.y, b.y), groundLine) << "thumb control above the ground line";
            }
        }
        EXPECT_EQ(thumbsSeen, int(thumbs.size()));
        const std::string out = std::string(KUNOICHI_BINARY_DIR) + "/test-output";
        fs::create_directories(out);
        EXPECT_TRUE(h.saveFrame(out + "/fight-hud-" + zones[i % zones.size()] + "-" + std::to_string(int(frame.width)) + "x" +
                                std::to_string(int(frame.height)) + ".png"));
        ui.unload();
    }
}

// uigen run twice into fresh folders writes byte-identical files (the quick
// recipes: the layouts, which are always written, and the fight's small pictures).
TEST(FightLayout, UigenWritesTheSameBytesEveryRun) {
    test_support::TempDir dir;
    auto run = [&](const std::string& root) {
        std::map<std::string, std::string> bytes;
        for (const char* recipe : {"countdown", "monster-hp"}) {
            const std::string cmd = std::string(KUNOICHI_BINARY_DIR) + "/uigen --root " + root + " --only " + recipe + " > /dev/null";
            EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            bytes[fs::relative(entry.path(), root).string()] =
                std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        return bytes;
    };
    const auto first = run(dir.file("a"));
    const auto second = run(dir.file("b"));
    EXPECT_TRUE(first.count("assets/configs/scenes.plist"));
    EXPECT_TRUE(first.count("assets/images/game/countdown.png"));
    EXPECT_EQ(first.size(), second.size());
    for (const auto& [name, data] : first) {
        ASSERT_TRUE(second.count(name)) << name;
        EXPECT_TRUE(second.at(name) == data) << name << " differs between runs";
    }
}
