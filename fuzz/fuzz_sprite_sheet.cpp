// The sprite-sheet reader on any bytes, read as the sheet file "sheet.plist" of a
// folder that holds every shipped sheet picture (linked), then the draw quads of
// every frame the sheet names, whole and clipped, as sprites and progress bars use them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/file_utils.h"
#include "engine/core/plist.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "support.h"

namespace {

eng::Renderer* gRenderer = nullptr;
std::string gSheetPath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    namespace fs = std::filesystem;
    const std::string dir = fuzz::makeScratchDir("kunoichi-fuzz-sheet");
    // The pictures decode once and stay cached, so a sheet's frames are checked
    // against its real page size at no cost per input.
    for (const std::string& png : fuzz::listFiles(fuzz::sourceAssets() + "/images", ".png")) {
        std::error_code ec;
        fs::create_symlink(png, fs::path(dir) / fs::path(png).filename(), ec);
    }
    eng::FileUtils::getInstance().setDefaultRoot(dir);
    gRenderer = eng::Renderer::createHeadless(16, 16).release();
    if (!gRenderer) std::abort();
    eng::TextureCache::getInstance().setRenderer(gRenderer);
    (void)eng::SpriteFrameCache::getInstance();
    // The renderer unbinds the caches as it goes, so it must go before they do: exit
    // handlers run in reverse order of registration and construction.
    std::atexit([] { delete gRenderer; });
    gSheetPath = dir + "/sheet.plist";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::getInstance();
    cache.removeAllSpriteFrames();
    fuzz::writeFile(gSheetPath, data, size);
    if (!cache.addSpriteFramesWithFile("sheet.plist")) return 0;

    // The sheet parsed, so its frame names can be read back to look every frame up.
    const auto root = eng::parsePlist(eng::Bytes(data, data + size), "sheet.plist");
    const eng::Value* frames = root ? root->find("frames") : nullptr;
    for (const auto& [name, entry] : frames ? frames->asMap() : eng::ValueMap()) {
        const std::shared_ptr<eng::SpriteFrame> frame = cache.getSpriteFrameByName(name);
        if (!frame) __builtin_trap(); // a sheet that loads has all its frames
        (void)eng::getFrameQuad(*frame);
        const eng::Size full = frame->getOriginalSize();
        eng::Quad clipped;
        // The left half, as a bar at half its value shows it.
        (void)eng::getFrameSubQuad(*frame, eng::Rect(0, 0, full.width * 0.5f, full.height), clipped);
    }
    // Removing the sheet takes every frame and alias it added, and only those were there.
    cache.removeSpriteFramesFromFile("sheet.plist");
    if (cache.getSpriteFrameCount() != 0) __builtin_trap();
    return 0;
}
