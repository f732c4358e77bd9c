#include "test_support/headless_harness.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "program/app_delegate.h"
#include "app/game_identity.h"
#include "engine/core/file_utils.h"
#include "engine/core/kv_store.h"
#include "engine/core/random.h"
#include "engine/core/task_pool.h"
#include "engine/render/image_file.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/director.h"

namespace fs = std::filesystem;

namespace test_support {

namespace {

eng::Director& director() { return eng::Director::getInstance(); }

std::string describe(eng::Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

} // namespace

HeadlessHarness::HeadlessHarness(const HarnessOptions& options) {
    resetEngine();
    eng::Random::getInstance().seed(options.seed);

    const std::string assets =
        options.assetsDir.empty() ? std::string(KUNOICHI_SOURCE_DIR) + "/assets" : options.assetsDir;
    auto& files = eng::FileUtils::getInstance();
    files.setDefaultRoot(assets);
    for (const char* path : AppDelegate::getSearchPaths()) files.addSearchPath(path);

    const std::string& saveDir = options.saveDir.empty() ? saveDir_.path() : options.saveDir;
    if (!eng::KeyValueStore::getInstance().open(saveDir, game_identity::kStoreFileName, &error_)) return;

    backend_ = eng::HeadlessBackend::create(options.frameSize, &error_);
    if (!backend_) return;
    // The game's canvas even without its launch, so that a bare scene is seen as the game's.
    director().setDesignResolutionSize(AppDelegate::kDesignSize, eng::FitRule{AppDelegate::kShowAllAboveRatio});
    director().setBackend(backend_.get());
    director().setFixedDeltaTime(kDt);

    if (options.launch) {
        app_ = std::make_unique<AppDelegate>();
        if (!app_->applicationDidFinishLaunching(&error_)) return;
    } else {
        director().runWithScene(eng::Scene::create());
    }
    ready_ = getScene() != nullptr;
    if (!ready_ && error_.empty()) error_ = "no scene runs";
}

HeadlessHarness::~HeadlessHarness() {
    resetEngine();
    app_.reset();
    backend_.reset();
}

void HeadlessHarness::resetEngine() {
    // A load still running on the task pool (a menu left mid-load) reads the files, caches
    // and store being reset here, and the next harness's new ones.
    eng::TaskPool::getInstance().waitIdle();
    director().reset(); // also lets go of the backend
    eng::SpriteFrameCache::getInstance().removeAllSpriteFrames();
    eng::TextureCache::getInstance().removeAllTextures();
    eng::KeyValueStore::getInstance().close();
}

eng::Scene* HeadlessHarness::getScene() const { return director().getRunningScene(); }

void HeadlessHarness::stepFrames(int n) { director().runFrames(n); }

void HeadlessHarness::touchBegin(eng::Vec2 p, int id) {
    backend_->pushTouch(eng::TouchPhase::Began, id, p);
    stepFrames(1);
}

void HeadlessHarness::touchMove(eng::Vec2 p, int id) {
    backend_->pushTouch(eng::TouchPhase::Moved, id, p);
    stepFrames(1);
}

void HeadlessHarness::touchEnd(eng::Vec2 p, int id) {
    backend_->pushTouch(eng::TouchPhase::Ended, id, p);
    stepFrames(1);
}

void HeadlessHarness::tap(eng::Vec2 p, int id) {
    touchBegin(p, id);
    touchEnd(p, id);
}

void HeadlessHarness::drag(eng::Vec2 from, eng::Vec2 to, int moves, int id) {
    touchBegin(from, id);
    for (int i = 1; i <= moves; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        touchMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, id);
    }
    touchEnd(to, id);
}

void HeadlessHarness::pressKey(int keyCode) {
    backend_->pushKey(true, keyCode);
    stepFrames(1);
}

void HeadlessHarness::releaseKey(int keyCode) {
    backend_->pushKey(false, keyCode);
    stepFrames(1);
}

eng::Color4B HeadlessHarness::colorAt(eng::Vec2 design) {
    // The pixel whose area holds the design point. Design y grows upwards, pixel rows
    // downwards, so a point on a row boundary belongs to the row above it on screen
    // (design y 0, the bottom edge, is the last row, not one past it).
    const eng::Vec2 px = director().getViewFit().convertDesignToFrame(design);
    return backend_->getRenderer().getPixel(static_cast<int>(std::floor(px.x)), static_cast<int>(std::ceil(px.y)) - 1);
}

::testing::AssertionResult HeadlessHarness::colorNear(eng::Vec2 design, eng::Color4B want, int tolerance) {
    const eng::Color4B got = colorAt(design);
    auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a)) {
        return ::testing::AssertionFailure() << "at design (" << design.x << ", " << design.y << ") got "
                                             << describe(got) << ", want " << describe(want) << " within "
                                             << tolerance;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult HeadlessHarness::matchesReference(const std::string& referencePng, int channelTolerance,
                                                             double maxDifferentFraction) {
    eng::Renderer& renderer = backend_->getRenderer();
    const int w = renderer.getPixelWidth();
    const int h = renderer.getPixelHeight();
    const std::vector<std::uint8_t> actual = renderer.readPixels();
    const fs::path outDir = fs::path(KUNOICHI_BINARY_DIR) / "test-output";
    const std::string actualPath = (outDir / (fs::path(referencePng).stem().string() + "-actual.png")).string();
    auto keepActual = [&] {
        std::error_code ec;
        fs::create_directories(outDir, ec);
        eng::saveRGBAToPNG(actualPath, w, h, actual.data());
    };

    int rw = 0, rh = 0;
    std::vector<std::uint8_t> ref;
    std::string why;
    if (!eng::loadRGBAFromFile(referencePng, &rw, &rh, &ref, &why)) {
        keepActual();
        return ::testing::AssertionFailure() << why << "; this frame is in " << actualPath;
    }
    if (rw != w || rh != h) {
        keepActual();
        return ::testing::AssertionFailure() << referencePng << " is " << rw << "x" << rh << ", the frame " << w << "x"
                                             << h << "; this frame is in " << actualPath;
    }
    size_t different = 0;
    for (size_t i = 0; i < actual.size(); i += 4) {
        for (size_t c = 0; c < 4; ++c) {
            if (std::abs(int(actual[i + c]) - int(ref[i + c])) > channelTolerance) {
                ++different;
                break;
            }
        }
    }
    const double fraction = static_cast<double>(different) / (static_cast<double>(w) * h);
    if (fraction > maxDifferentFraction) {
        keepActual();
        return ::testing::AssertionFailure() << different << " pixels (" << fraction * 100.0 << "%) differ from "
                                             << referencePng << " by more than " << channelTolerance
                                             << "; this frame is in " << actualPath;
    }
    return ::testing::AssertionSuccess();
}

bool HeadlessHarness::saveFrame(const std::string& path) { return backend_->saveScreenshot(path); }

} // namespace test_support
