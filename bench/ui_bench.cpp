// Widget costs on the headless 1280x720 software renderer: a scene graph of sprites
// from one sheet, and an unchanged label redrawn every frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"

namespace {

constexpr int kFrameW = 1280, kFrameH = 720;
constexpr int kSprites = 2000;
constexpr int kSheetSide = 256, kCell = 32;  // an 8x8 sheet of 32-pixel pictures

void BM_SceneOfSpritesFromOneSheet(benchmark::State& state) {
    eng::Director::getInstance().reset();
    auto r = eng::Renderer::createHeadless(kFrameW, kFrameH);
    std::vector<std::uint8_t> px(kSheetSide * kSheetSide * 4);
    for (int i = 0; i < kSheetSide * kSheetSide; ++i) {
        px[i * 4 + 0] = static_cast<std::uint8_t>(i * 7), px[i * 4 + 1] = static_cast<std::uint8_t>(i >> 3);
        px[i * 4 + 2] = 128, px[i * 4 + 3] = (i % 5) ? 255 : 0;
    }
    auto tex = eng::Texture::createFromRGBA(*r, kSheetSide, kSheetSide, px.data(), "ui-bench-sheet");
    std::vector<std::shared_ptr<eng::SpriteFrame>> frames;
    for (int y = 0; y < kSheetSide; y += kCell)
        for (int x = 0; x < kSheetSide; x += kCell)
            frames.push_back(eng::SpriteFrame::create(tex, eng::Rect(x, y, kCell, kCell), false, {}, {kCell, kCell}));
    auto scene = eng::Scene::create();
    // Two levels, like sprites under a screen layer.
    auto layer = eng::Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < kSprites; ++i) {
        auto s = eng::Sprite::createWithSpriteFrame(frames[static_cast<size_t>(i) % frames.size()]);
        s->setPosition(static_cast<float>((i * 97) % (kFrameW - kCell)), static_cast<float>((i * 61) % (kFrameH - kCell)));
        if (state.range(0) != 0 && i % 2) s->setRotationSkewY(180);
        layer->addChild(s);
    }
    for (auto _ : state) {
        r->beginFrame({20, 20, 40, 255});
        scene->visit(*r, eng::Affine{}, 1.f);
        r->endFrame();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    scene = nullptr;
    eng::Director::getInstance().reset();
}
BENCHMARK(BM_SceneOfSpritesFromOneSheet)->Arg(0)->Arg(1)->ArgNames({"halfMirrored"})->Unit(benchmark::kMillisecond);

void BM_UnchangedLabelPerFrame(benchmark::State& state) {
    auto r = eng::Renderer::createHeadless(kFrameW, kFrameH);
    eng::TextRenderer::getInstance().setRenderer(r.get());
    auto label = eng::Label::create("Stage clear! Gold +1250", "HoboStd.otf", 36);
    label->enableOutline({0, 0, 0, 255}, 2);
    label->setPosition(400, 300);
    label->visit(*r, eng::Affine{}, 1.f); // the one render, made lazily at the first draw
    const auto renders = eng::TextRenderer::getInstance().getRenderCount();
    for (auto _ : state) {
        label->setString("Stage clear! Gold +1250");  // what a HUD does every frame
        label->visit(*r, eng::Affine{}, 1.f);
    }
    if (eng::TextRenderer::getInstance().getRenderCount() != renders) state.SkipWithError("label re-rendered");
    label = nullptr;
    eng::TextRenderer::getInstance().setRenderer(nullptr);
}
BENCHMARK(BM_UnchangedLabelPerFrame);

} // namespace
