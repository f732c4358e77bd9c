// Drawing-layer costs on the headless 1280x720 software renderer.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture.h"

namespace {

constexpr int kFrameW = 1280, kFrameH = 720;
constexpr int kSprites = 2000;
constexpr int kSheetSide = 256, kCell = 64;  // a 4x4 sheet of 64-pixel pictures

std::vector<std::shared_ptr<eng::SpriteFrame>> makeSheet(eng::Renderer& r) {
    std::vector<std::uint8_t> px(kSheetSide * kSheetSide * 4);
    for (int i = 0; i < kSheetSide * kSheetSide; ++i) {
        px[i * 4 + 0] = static_cast<std::uint8_t>(i * 7), px[i * 4 + 1] = static_cast<std::uint8_t>(i >> 3);
        px[i * 4 + 2] = 128, px[i * 4 + 3] = (i % 5) ? 255 : 0;
    }
    auto tex = eng::Texture::createFromRGBA(r, kSheetSide, kSheetSide, px.data(), "bench-sheet");
    std::vector<std::shared_ptr<eng::SpriteFrame>> frames;
    for (int y = 0; y < kSheetSide; y += kCell)
        for (int x = 0; x < kSheetSide; x += kCell)
            frames.push_back(eng::SpriteFrame::create(tex, eng::Rect(x, y, kCell, kCell), false, {}, {kCell, kCell}));
    return frames;
}

void BM_DrawSpritesFromOneSheet(benchmark::State& state) {
    auto r = eng::Renderer::createHeadless(kFrameW, kFrameH);
    auto frames = makeSheet(*r);
    const bool mirrored = state.range(0) != 0;
    std::vector<eng::Quad> quads;
    for (auto& f : frames) quads.push_back(eng::getFrameQuad(*f));
    for (auto _ : state) {
        r->beginFrame({20, 20, 40, 255});
        for (int i = 0; i < kSprites; ++i) {
            const float x = static_cast<float>((i * 97) % (kFrameW - kCell));
            const float y = static_cast<float>((i * 61) % (kFrameH - kCell));
            eng::Affine world = mirrored ? eng::Affine{-1, 0, 0, 1, x + kCell, y} : eng::Affine::translation(x, y);
            const size_t k = static_cast<size_t>(i) % quads.size();
            r->drawTexturedQuad(frames[k]->getTexture().get(), quads[k], world, {255, 255, 255, 255});
        }
        r->endFrame();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_DrawSpritesFromOneSheet)->Arg(0)->Arg(1)->ArgNames({"mirrored"})->Unit(benchmark::kMillisecond);

eng::TextRequest benchText() {
    eng::TextRequest t;
    t.text = "Stage clear! Gold +1250";
    t.fontName = "HoboStd.otf";
    t.fontSize = 36;
    t.outlineWidth = 2;
    t.boxWidth = 400;
    t.hAlign = eng::HAlign::Center;
    return t;
}

void BM_TextCached(benchmark::State& state) {
    auto r = eng::Renderer::createHeadless(kFrameW, kFrameH);
    auto& text = eng::TextRenderer::getInstance();
    text.setRenderer(r.get());
    const eng::TextRequest req = benchText();
    text.renderText(req);
    for (auto _ : state) benchmark::DoNotOptimize(text.renderText(req).texture.get());
    text.setRenderer(nullptr);
}
BENCHMARK(BM_TextCached);

void BM_TextFresh(benchmark::State& state) {
    auto r = eng::Renderer::createHeadless(kFrameW, kFrameH);
    auto& text = eng::TextRenderer::getInstance();
    text.setRenderer(r.get());
    const eng::TextRequest req = benchText();
    text.renderText(req);  // opens the fonts outside the loop
    for (auto _ : state) {
        text.clearCache();
        benchmark::DoNotOptimize(text.renderText(req).texture.get());
    }
    text.setRenderer(nullptr);
}
BENCHMARK(BM_TextFresh)->Unit(benchmark::kMicrosecond);

} // namespace
