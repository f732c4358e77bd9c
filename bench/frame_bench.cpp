// Whole frames of the game, headless at 1280x720: a fight-sized frame (a zone's four
// scenery layers, 20 fighters and 10 effects posed and drawn, the "Game" HUD with its
// counters changing every frame) with its update and its drawing measured apart, the
// same pixels as bare upright SDL copies beside it, and the main menu's frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "bench_setup.h"
#include "app/ui_manager.h"
#include "data/skeleton_manager.h"
#include "data/zone.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/director.h"
#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/ui/image_view.h"
#include "engine/ui/label.h"
#include "engine/ui/parallax_node.h"
#include "engine/ui/sprite.h"

namespace {

constexpr float kGroundLine = 300.f;   // the fighters' feet, points above the bottom
constexpr int kFighters = 20;
constexpr int kEffects = 10;

struct FighterPick {
    SkeletonType type;
    const char* animation;
    const char* page;  // the skeleton's atlas page (all of these have one)
};
// The player and a mixed wave, each in one of its looping fight animations.
constexpr FighterPick kFighterPicks[] = {
    {SkeletonType::Kunoichi, "move", "kunoichi.png"},
    {SkeletonType::ZombiePirate01, "attack", "zombie-pirate01.png"},
    {SkeletonType::ZombiePirate02, "move", "zombie-pirate02.png"},
    {SkeletonType::Goblin, "attack", "goblin.png"},
    {SkeletonType::SkeletonArcher, "idle", "skeleton-archer.png"},
    {SkeletonType::Elemental, "move", "elemental.png"},
    {SkeletonType::Hog, "attack", "hog.png"},
    {SkeletonType::IceLizard, "move", "ice-lizard.png"},
    {SkeletonType::Orge, "attack", "orge.png"},
    {SkeletonType::Goblin, "move", "goblin.png"},
};
constexpr FighterPick kEffectPicks[] = {
    {SkeletonType::BloodEffect, "blood_01", "effects.png"},
    {SkeletonType::BlockEffect, "def_01", "effects.png"},
    {SkeletonType::BlowEffect, "blow", "effects.png"},
    {SkeletonType::CounterAttackEffect, "counter_attack", "effects.png"},
    {SkeletonType::CriticalEffect, "critical", "effects.png"},
    {SkeletonType::PlayerEffect, "hurt01", "effects.png"},
};

// The game launched, with its main menu's first frames run.
class Game : public bench::LaunchedGame {
public:
    Game() : LaunchedGame("kunoichi-bench-") {
        if (!isLaunched()) return;
        eng::Director::getInstance().runFrames(2);
        ready_ = eng::Director::getInstance().getRunningScene() != nullptr;
    }
    bool isReady() const { return ready_; }

private:
    bool ready_ = false;
};

// The fight's scene tree: world (scenery, fighters, effects) under the HUD.
struct FightFrame {
    eng::RefPtr<eng::Scene> scene;
    eng::Label* gold = nullptr;
    eng::Label* enemies = nullptr;
    std::map<const eng::SkeletonNode*, std::string> pages;  // for the bare copies
    int frame = 0;

    bool build() {
        scene = eng::Scene::create();
        auto world = eng::Node::create();
        Zone zone("beach01");
        auto bg = zone.getBackground();
        auto fg = zone.getForeground();
        if (!bg || !fg) return false;
        world->addChild(bg, 0);
        auto& skeletons = SkeletonManager::getInstance();
        for (int i = 0; i < kFighters; ++i) {
            const FighterPick& pick = kFighterPicks[i % std::size(kFighterPicks)];
            auto node = skeletons.newSkeleton(pick.type);
            if (!node) return false;
            node->setPosition(60.f + static_cast<float>(i) * 1160.f / (kFighters - 1), kGroundLine);
            if (i % 2) node->setRotationSkewY(180.f);
            node->setAnimation(pick.animation, true);
            pages[node.get()] = pick.page;
            world->addChild(node, 2);
        }
        for (int i = 0; i < kEffects; ++i) {
            const FighterPick& pick = kEffectPicks[i % std::size(kEffectPicks)];
            auto node = skeletons.newSkeleton(pick.type);
            if (!node) return false;
            node->setPosition(120.f + static_cast<float>(i) * 110.f, kGroundLine + 80.f);
            node->setAnimation(pick.animation, true);
            pages[node.get()] = pick.page;
            world->addChild(node, 3);
        }
        world->addChild(fg, 10);
        scene->addChild(world, 0);
        auto hud = eng::Layer::create();
        UIManager::getInstance().loadScene("Game", hud.get());
        // What the fight hides on a normal level until it is needed.
        for (const char* hidden : {"boss-hp-bar", "boss-hp-status", "boss-avatar", "move-left-active",
                                   "move-right-active", "jump-active", "atk-power-active", "special-atk"})
            if (eng::Node* n = hud->getChildByName(hidden)) n->setVisible(false);
        gold = dynamic_cast<eng::Label*>(hud->getChildByName("goldText"));
        enemies = dynamic_cast<eng::Label*>(hud->getChildByName("enemyText"));
        scene->addChild(hud, 100);
        eng::Director::getInstance().replaceScene(scene);
        eng::Director::getInstance().runFrames(1);
        return gold && enemies && eng::Director::getInstance().getRunningScene() == scene.get();
    }

    // What the fight loop does to the HUD each frame: new gold and enemy counts.
    void setCounters() {
        ++frame;
        gold->setString(std::to_string(1000 + frame * 7));
        enemies->setString("x " + std::to_string(40 - frame % 40));
    }
};

void reportFrameCounters(benchmark::State& state, eng::Renderer& r) {
    state.counters["drawCalls"] = r.getDrawCallCount();
}

void BM_FightFrameUpdate(benchmark::State& state) {
    Game game;
    FightFrame fight;
    if (!game.isReady() || !fight.build()) {
        state.SkipWithError(game.isReady() ? "fight frame could not be built" : game.getError().c_str());
        return;
    }
    for (auto _ : state) {
        fight.setCounters();
        game.update();
    }
}
BENCHMARK(BM_FightFrameUpdate)->Unit(benchmark::kMillisecond);

void BM_FightFrameDraw(benchmark::State& state) {
    Game game;
    FightFrame fight;
    if (!game.isReady() || !fight.build()) {
        state.SkipWithError(game.isReady() ? "fight frame could not be built" : game.getError().c_str());
        return;
    }
    if (state.range(0) > 0) game.renderer().setFillThreads(static_cast<int>(state.range(0)));
    state.counters["threads"] = game.renderer().getFillThreads();
    const auto renders = eng::TextRenderer::getInstance().getRenderCount();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fight.setCounters();
        game.update();
        state.ResumeTiming();
        const std::uint64_t before = bench::allocationCount();
        game.draw();
        allocations += bench::allocationCount() - before;
    }
    state.counters["allocsPerFrame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["textRendersPerFrame"] =
        static_cast<double>(eng::TextRenderer::getInstance().getRenderCount() - renders) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    reportFrameCounters(state, game.renderer());
    // One more frame, untimed, with its fill counted (Renderer::setCountCoverage), in screens.
    game.renderer().setCountCoverage(true);
    game.draw();
    state.counters["overdraw"] = game.renderer().getCoveredScreens();
    state.counters["filled"] = game.renderer().getFilledScreens();
    game.renderer().setCountCoverage(false);
}
// threads 0: the renderer's default (the machine's cores, at most 8).
BENCHMARK(BM_FightFrameDraw)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"threads"})->Unit(benchmark::kMillisecond);

// --- the same pixels as bare SDL copies ---

struct Copy {
    SDL_Texture* texture;
    SDL_Rect src;
    SDL_FRect dst;
    Uint8 alpha;
};

SDL_FRect pixelBox(const eng::Affine& world, const eng::Rect& local, const eng::ViewFit& fit) {
    const eng::Rect r = world.applyToRect(local);
    const float x0 = fit.viewportOffset.x + r.getMinX() * fit.scale;
    const float x1 = fit.viewportOffset.x + r.getMaxX() * fit.scale;
    const float y0 = fit.frameSize.height - (fit.viewportOffset.y + r.getMaxY() * fit.scale);
    const float y1 = fit.frameSize.height - (fit.viewportOffset.y + r.getMinY() * fit.scale);
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect texelRect(const eng::Texture& tex, float u0, float v0, float u1, float v1) {
    const float w = static_cast<float>(tex.getPixelWidth()), h = static_cast<float>(tex.getPixelHeight());
    const int x = static_cast<int>(std::lround(std::min(u0, u1) * w));
    const int y = static_cast<int>(std::lround(std::min(v0, v1) * h));
    return {x, y, std::max(1, static_cast<int>(std::lround(std::fabs(u1 - u0) * w))),
            std::max(1, static_cast<int>(std::lround(std::fabs(v1 - v0) * h)))};
}

void addSprite(std::vector<Copy>& out, const eng::Sprite& sprite, const eng::Affine& world, float opacity,
               const eng::ViewFit& fit) {
    const auto& frame = sprite.getSpriteFrame();
    if (!frame || !frame->getTexture()) return;
    const eng::Quad q = eng::getFrameQuad(*frame);
    const eng::Rect local(q.pos[0].x, q.pos[0].y, q.pos[2].x - q.pos[0].x, q.pos[2].y - q.pos[0].y);
    out.push_back({static_cast<SDL_Texture*>(frame->getTexture()->getNativeHandle()),
                   texelRect(*frame->getTexture(), q.uv[0].x, q.uv[0].y, q.uv[2].x, q.uv[2].y),
                   pixelBox(world, local, fit), static_cast<Uint8>(opacity * 255.f)});
}

// Every picture the frame shows, as an upright copy of its texels into the screen box
// it covers: pictures, scenery and each skeleton attachment (unrotated, same area).
using PageLookup = std::function<const eng::Texture*(const eng::SkeletonNode&)>;

void collectCopies(eng::Node& node, const eng::Affine& parent, float parentOpacity, const eng::ViewFit& fit,
                   const PageLookup& pageOf, std::vector<Copy>& out) {
    if (!node.isVisible()) return;
    const eng::Affine world = parent * node.getNodeToParentTransform();
    const float opacity = parentOpacity * static_cast<float>(node.getOpacity()) / 255.f;
    if (auto* sprite = dynamic_cast<eng::Sprite*>(&node)) addSprite(out, *sprite, world, opacity, fit);
    if (auto* image = dynamic_cast<eng::ImageView*>(&node); image && image->getPicture()) {
        eng::Sprite& pic = *image->getPicture();
        const eng::Size box = image->getContentSize(), own = pic.getContentSize();
        if (own.width > 0 && own.height > 0) {
            const eng::Affine stretch{box.width / own.width, 0, 0, box.height / own.height, 0, 0};
            addSprite(out, pic, world * stretch, opacity, fit);
        }
    }
    if (auto* skeleton = dynamic_cast<eng::SkeletonNode*>(&node)) {
        const eng::Texture* page = pageOf(*skeleton);
        const eng::SkeletonInstance& sk = skeleton->getSkeleton();
        float corners[8], uvs[8];
        for (int index : sk.getDrawOrder()) {
            const eng::Slot& slot = sk.getSlots()[static_cast<size_t>(index)];
            if (!page || !sk.getRegionWorldVertices(slot, corners, uvs)) continue;
            // Same area as the turned quad: its edge lengths BL-TL and TL-TR, centred where it is.
            const float hgt = std::hypot(corners[2] - corners[0], corners[3] - corners[1]);
            const float wid = std::hypot(corners[4] - corners[2], corners[5] - corners[3]);
            const float cx = (corners[0] + corners[4]) / 2.f, cy = (corners[1] + corners[5]) / 2.f;
            float u0 = uvs[0], v0 = uvs[1], u1 = uvs[0], v1 = uvs[1];
            for (int i = 1; i < 4; ++i) {
                u0 = std::min(u0, uvs[i * 2]), u1 = std::max(u1, uvs[i * 2]);
                v0 = std::min(v0, uvs[i * 2 + 1]), v1 = std::max(v1, uvs[i * 2 + 1]);
            }
            out.push_back({static_cast<SDL_Texture*>(page->getNativeHandle()), texelRect(*page, u0, v0, u1, v1),
                           pixelBox(world, eng::Rect(cx - wid / 2.f, cy - hgt / 2.f, wid, hgt), fit),
                           static_cast<Uint8>(opacity * 255.f)});
        }
    }
    for (const auto& child : node.getChildren()) collectCopies(*child, world, opacity, fit, pageOf, out);
}

void BM_FightFrameBareSdlCopies(benchmark::State& state) {
    Game game;
    FightFrame fight;
    if (!game.isReady() || !fight.build()) {
        state.SkipWithError(game.isReady() ? "fight frame could not be built" : game.getError().c_str());
        return;
    }
    game.draw();  // the first draw loads the skeletons' page textures
    std::vector<Copy> copies;
    auto pageOf = [&fight](const eng::SkeletonNode& node) -> const eng::Texture* {
        auto it = fight.pages.find(&node);
        if (it == fight.pages.end()) return nullptr;
        return eng::TextureCache::getInstance().getTextureForKey(it->second).get();
    };
    collectCopies(*fight.scene, eng::Affine::identity(), 1.f, eng::Director::getInstance().getViewFit(), pageOf,
                  copies);
    auto* sdl = static_cast<SDL_Renderer*>(game.renderer().getNativeHandle());
    double pixels = 0;
    for (const Copy& c : copies) pixels += static_cast<double>(c.dst.w) * c.dst.h;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const Copy& c : copies) {
            SDL_SetTextureAlphaMod(c.texture, c.alpha);
            SDL_RenderCopyF(sdl, c.texture, &c.src, &c.dst);
        }
        SDL_RenderFlush(sdl);
    }
    for (const Copy& c : copies) SDL_SetTextureAlphaMod(c.texture, 255);
    state.counters["copies"] = static_cast<double>(copies.size());
    state.counters["megapixels"] = pixels / 1e6;
}
BENCHMARK(BM_FightFrameBareSdlCopies)->Unit(benchmark::kMillisecond);

void BM_MainMenuFrameDraw(benchmark::State& state) {
    Game game;
    if (!game.isReady()) {
        state.SkipWithError(game.getError().c_str());
        return;
    }
    if (state.range(0) > 0) game.renderer().setFillThreads(static_cast<int>(state.range(0)));
    state.counters["threads"] = game.renderer().getFillThreads();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocationCount();
        game.draw();
        allocations += bench::allocationCount() - before;
    }
    state.counters["allocsPerFrame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    reportFrameCounters(state, game.renderer());
}
BENCHMARK(BM_MainMenuFrameDraw)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"threads"})->Unit(benchmark::kMillisecond);

void BM_MainMenuFrameUpdate(benchmark::State& state) {
    Game game;
    if (!game.isReady()) {
        state.SkipWithError(game.getError().c_str());
        return;
    }
    for (auto _ : state) game.update();
}
BENCHMARK(BM_MainMenuFrameUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
