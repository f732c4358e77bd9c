#include "engine/render/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>

#include "engine/core/file_utils.h"
#include "engine/core/main_thread_queue.h"
#include "engine/render/picture_limits.h"
#include "engine/core/task_pool.h"
#include "engine/core/whole_file.h"
#include "engine/render/log.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace eng {

namespace {

std::atomic<unsigned long> decodeCount{0}; // pictures decoded from files, on any thread

constexpr int kCheckerSize = 16;  // pixels per side of the missing-picture stand-in
constexpr int kCheckerCell = 4;   // pixels per checker square

// Decoded pixels travelling from the worker to the main thread.
struct DecodedImage {
    std::shared_ptr<Texture::Upload> upload;  // null on failure
    std::string error;
};

} // namespace

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

void TextureCache::setRenderer(Renderer* renderer) {
    textures_.clear();
    default_.reset();
    warned_.clear();
    renderer_ = renderer;
    ++generation_;
}

std::string TextureCache::keyFor(const std::string& name) const {
    std::string full = FileUtils::getInstance().fullPathFor(name);
    return full.empty() ? name : full;
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& name) {
    if (!renderer_ || name.empty()) return nullptr;
    std::string full = FileUtils::getInstance().fullPathFor(name);
    if (full.empty()) {
        if (warned_.insert(name).second) renderWarn("picture '%s' not found", name.c_str());
        return nullptr;
    }
    if (auto it = textures_.find(full); it != textures_.end()) return it->second;
    std::string error;
    ++decodeCount;
    std::shared_ptr<Texture> tex = Texture::createFromFile(*renderer_, full, &error);
    if (!tex) {
        if (warned_.insert(name).second) renderWarn("%s", error.c_str());
        return nullptr;
    }
    textures_[full] = tex;
    return tex;
}

std::shared_ptr<Texture> TextureCache::addImageOrDefault(const std::string& name) {
    std::shared_ptr<Texture> tex = addImage(name);
    return tex ? tex : getDefaultTexture();
}

void TextureCache::addImageAsync(const std::string& name, std::function<void(Texture*)> onDone) {
    MainThreadQueue& queue = MainThreadQueue::getInstance();
    std::string full = FileUtils::getInstance().fullPathFor(name);
    auto finish = [onDone = std::move(onDone)](Texture* t) {
        if (onDone) onDone(t);
    };
    if (!renderer_ || full.empty()) {
        if (renderer_ && warned_.insert(name).second) renderWarn("picture '%s' not found", name.c_str());
        queue.post([finish] { finish(nullptr); });
        return;
    }
    if (auto it = textures_.find(full); it != textures_.end()) {
        std::weak_ptr<Texture> weak = it->second;
        queue.post([finish, weak] { finish(weak.lock().get()); });
        return;
    }
    auto decoded = std::make_shared<DecodedImage>();
    unsigned generation = generation_;
    const bool tiled = renderer_->fillsPixelsItself();
    TaskPool::getInstance().enqueue(
        [decoded, full, tiled] {
            // Decoding is the slow part and touches no renderer state, so it may leave the main thread.
            // Read whole first: decoding straight from the file would make many small reads.
            std::string why;
            const std::optional<Bytes> file = readWholeFile(full, &why);
            if (!file) {
                decoded->error = full + ": cannot decode picture: " + why;
                return;
            }
            if (!checkPictureSize(*file, full, &decoded->error)) return;
            ++decodeCount;
            SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(file->data(), static_cast<int>(file->size())), 1);
            if (!loaded) {
                decoded->error = full + ": cannot decode picture: " + IMG_GetError();
                return;
            }
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
            if (!rgba) {
                decoded->error = full + ": cannot convert picture";
                return;
            }
            // The work on the pixels leaves the main thread too: a big atlas page's took a
            // loading screen's frame to 30 ms. Only the window's texture is made there.
            decoded->upload = Texture::prepareUpload(tiled, rgba->w, rgba->h, static_cast<const std::uint8_t*>(rgba->pixels),
                                                     rgba->pitch);
            SDL_FreeSurface(rgba);
            if (!decoded->upload) decoded->error = full + ": cannot convert picture";
        },
        [this, decoded, full, finish, generation] {
            if (generation != generation_ || !renderer_) {
                finish(nullptr);  // the renderer changed meanwhile; its textures are gone
                return;
            }
            if (auto it = textures_.find(full); it != textures_.end()) {
                finish(it->second.get());  // a synchronous load of the same file won the race
                return;
            }
            std::shared_ptr<Texture> tex;
            if (decoded->upload) {
                tex = Texture::finishUpload(*renderer_, *decoded->upload, full);
                decoded->upload.reset();
                if (!tex) decoded->error = full + ": cannot upload picture";
            }
            if (!tex) {
                renderWarn("%s", decoded->error.c_str());
                finish(nullptr);
                return;
            }
            textures_[full] = tex;
            finish(tex.get());
        });
}

std::shared_ptr<Texture> TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(keyFor(name));
    if (it == textures_.end()) it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& name) {
    if (textures_.erase(keyFor(name)) == 0) textures_.erase(name);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

bool TextureCache::removeUnusedTexture(const std::string& name) {
    auto it = textures_.find(keyFor(name));
    if (it == textures_.end()) it = textures_.find(name);
    if (it == textures_.end() || it->second.use_count() != 1) return false;
    textures_.erase(it);
    return true;
}

unsigned long TextureCache::getDecodeCount() { return decodeCount.load(); }

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.use_count() == 1) it = textures_.erase(it);
        else ++it;
    }
}

std::shared_ptr<Texture> TextureCache::getDefaultTexture() {
    if (default_ || !renderer_) return default_;
    std::uint8_t pixels[kCheckerSize * kCheckerSize * 4];
    for (int y = 0; y < kCheckerSize; ++y) {
        for (int x = 0; x < kCheckerSize; ++x) {
            bool magenta = ((x / kCheckerCell) + (y / kCheckerCell)) % 2 == 0;
            std::uint8_t* p = pixels + (y * kCheckerSize + x) * 4;
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
    default_ = Texture::createFromRGBA(*renderer_, kCheckerSize, kCheckerSize, pixels, "<missing>");
    return default_;
}

} // namespace eng
