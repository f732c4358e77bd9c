// Drawing-layer costs on the headless 1280x720 software renderer.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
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

namespace {

// 2,000 turned, blended 64x64 quads in one triangle list, as skeletons hand them over.
constexpr int kTurnedQuads = 2000;

// turned false: the same quads upright, the baseline the turned ones are measured against.
void makeTurnedQuads(std::vector<eng::Vertex>& vertices, std::vector<int>& indices, bool turned = true) {
    for (int i = 0; i < kTurnedQuads; ++i) {
        const float cx = static_cast<float>(40 + (i * 97) % (kFrameW - 80));
        const float cy = static_cast<float>(40 + (i * 61) % (kFrameH - 80));
        const float angle = turned ? static_cast<float>(i) * 0.37f : 0.f;
        const float c = std::cos(angle) * kCell / 2.f, s = std::sin(angle) * kCell / 2.f;
        const int base = static_cast<int>(vertices.size());
        const eng::Vec2 corners[4] = {{-c + s, -s - c}, {c + s, s - c}, {c - s, s + c}, {-c - s, -s + c}};
        const eng::Vec2 uv[4] = {{0.f, .25f}, {.25f, .25f}, {.25f, 0.f}, {0.f, 0.f}};
        for (int k = 0; k < 4; ++k)
            vertices.push_back({{cx + corners[k].x, cy + corners[k].y}, uv[k], {255, 255, 255, 255}});
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
    }
}

// threads: how many fill the frame (0: the default); turned 0: the same quads upright.
void BM_TurnedQuadsOneCall(benchmark::State& state) {
    auto r = eng::Renderer::createHeadless(kFrameW, kFrameH);
    auto frames = makeSheet(*r);
    std::vector<eng::Vertex> vertices;
    std::vector<int> indices;
    makeTurnedQuads(vertices, indices, state.range(1) != 0);
    const eng::Texture* tex = frames[0]->getTexture().get();
    if (state.range(0) > 0) r->setFillThreads(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        r->beginFrame({20, 20, 40, 255});
        r->drawTriangles(tex, vertices, indices, eng::Affine::identity(), {255, 255, 255, 255});
        r->endFrame();
        benchmark::DoNotOptimize(r->getPixel(640, 360));
    }
    state.SetItemsProcessed(state.iterations() * kTurnedQuads);
}
BENCHMARK(BM_TurnedQuadsOneCall)
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->ArgNames({"threads", "turned"})
    ->Unit(benchmark::kMillisecond);

// The same quads through SDL's own renderers, the frame read back each time: the software
// renderer on a surface, and (when SDL's offscreen driver and an OpenGL renderer exist) the
// GL renderer over whatever GL the machine has (Mesa's llvmpipe without a GPU; its thread
// count follows LP_NUM_THREADS).
void BM_TurnedQuadsBareSdl(benchmark::State& state) {
    const bool gl = state.range(0) != 0;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    if (gl) {
        // Over any SDL_VIDEODRIVER of the environment (the tests' dummy has no OpenGL).
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError("SDL video is already running on another driver");
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
            return;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError("no offscreen video driver");
            return;
        }
        window = SDL_CreateWindow("bench", 0, 0, kFrameW, kFrameH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    } else {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kFrameW, kFrameH, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
    }
    if (!sdl) {
        state.SkipWithError(SDL_GetError());
    } else {
        SDL_RendererInfo info;
        SDL_GetRendererInfo(sdl, &info);
        state.SetLabel(info.name);
        std::vector<std::uint8_t> px(kSheetSide * kSheetSide * 4);
        for (int i = 0; i < kSheetSide * kSheetSide; ++i) {
            px[i * 4 + 0] = static_cast<std::uint8_t>(i * 7), px[i * 4 + 1] = static_cast<std::uint8_t>(i >> 3);
            px[i * 4 + 2] = 128, px[i * 4 + 3] = (i % 5) ? 255 : 0;
        }
        SDL_Texture* tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kSheetSide, kSheetSide);
        SDL_UpdateTexture(tex, nullptr, px.data(), kSheetSide * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        std::vector<eng::Vertex> vertices;
        std::vector<int> indices;
        makeTurnedQuads(vertices, indices);
        std::vector<SDL_Vertex> sv;
        for (const eng::Vertex& v : vertices)
            sv.push_back({{v.pos.x, kFrameH - v.pos.y}, {255, 255, 255, static_cast<Uint8>(254)}, {v.uv.x, v.uv.y}});
        std::vector<std::uint8_t> frame(kFrameW * kFrameH * 4);
        for (auto _ : state) {
            SDL_SetRenderDrawColor(sdl, 20, 20, 40, 255);
            SDL_RenderClear(sdl);
            SDL_RenderGeometry(sdl, tex, sv.data(), static_cast<int>(sv.size()), indices.data(),
                               static_cast<int>(indices.size()));
            SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, frame.data(), kFrameW * 4);
            benchmark::DoNotOptimize(frame.data());
        }
        SDL_DestroyTexture(tex);
        SDL_DestroyRenderer(sdl);
    }
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    if (gl) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    state.SetItemsProcessed(state.iterations() * kTurnedQuads);
}
BENCHMARK(BM_TurnedQuadsBareSdl)->Arg(0)->Arg(1)->ArgNames({"gl"})->Unit(benchmark::kMillisecond);

} // namespace
