// TextureCache: pictures loaded once and shared, keyed by their full path.
// Bound to one renderer; rebinding (or the renderer's end) drops every texture.
// Main thread only, except that decoding of addImageAsync runs on the task pool.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace eng {

class Renderer;
class Texture;

class TextureCache {
public:
    static TextureCache& getInstance();

    // Binds the cache to renderer (null unbinds); drops all textures and cancels pending uploads.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return renderer_; }

    // Loads a PNG/JPG found through FileUtils (or an absolute path), or returns the cached
    // one. Null when missing or undecodable: one warning line naming the file per name.
    std::shared_ptr<Texture> addImage(const std::string& name);
    // Like addImage, but a missing picture gives the magenta checker (never null while bound).
    std::shared_ptr<Texture> addImageOrDefault(const std::string& name);
    // Decodes on the task pool, uploads on the main thread (through MainThreadQueue), then
    // calls onDone there with the texture, or null on failure. A cached picture completes on
    // the next runPending too. onDone may be empty.
    void addImageAsync(const std::string& name, std::function<void(Texture*)> onDone);

    // Cached texture for a name (resolved like addImage) or a key; null when not cached.
    std::shared_ptr<Texture> getTextureForKey(const std::string& name) const;
    void removeTextureForKey(const std::string& name);
    void removeAllTextures();
    // Drops textures that nothing outside the cache holds.
    void removeUnusedTextures();
    // Drops the texture of a name (or key) when nothing outside the cache holds it; true
    // when it went.
    bool removeUnusedTexture(const std::string& name);
    // Pictures decoded from files since the process started (synchronous and
    // asynchronous loads alike; a cached hit decodes nothing): a screen that must not
    // stall can check that this does not move while it runs.
    static unsigned long getDecodeCount();
    size_t getTextureCount() const { return textures_.size(); }

    // The visible stand-in for missing pictures: a 16x16 magenta/black checker.
    std::shared_ptr<Texture> getDefaultTexture();

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;

    Renderer* renderer_ = nullptr;
    unsigned generation_ = 0;  // bumps on rebinding so late async uploads are dropped
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::unordered_set<std::string> warned_;
    std::shared_ptr<Texture> default_;
};

} // namespace eng
