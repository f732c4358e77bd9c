// Texture: a picture uploaded to one renderer. Shared through std::shared_ptr; the
// GPU/software copy is released with the last owner, or with the renderer if that
// goes first (the texture then draws nothing). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class Renderer;

class Texture {
public:
    // Uploads straight-alpha RGBA bytes, rows pitch bytes apart (0: tightly packed). Null on failure.
    static std::shared_ptr<Texture> createFromRGBA(Renderer& renderer, int width, int height,
                                                   const std::uint8_t* rgba, const std::string& key = {},
                                                   int pitch = 0);
    // Decodes a PNG or JPG file (a full path) and uploads it. Null on failure (reason in error).
    static std::shared_ptr<Texture> createFromFile(Renderer& renderer, const std::string& path,
                                                   std::string* error = nullptr);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int getPixelWidth() const { return width_; }
    int getPixelHeight() const { return height_; }
    // The name it was loaded under (a full path for files), or empty.
    const std::string& getKey() const { return key_; }
    // True while the renderer that made it exists.
    bool isValid() const { return !life_.expired(); }
    // Engine internal: the SDL_Texture* and the renderer that owns it.
    void* getNativeHandle() const { return sdl_; }
    const Renderer* getRenderer() const { return renderer_; }

    // Engine internal: wraps a native texture already created on renderer (takes ownership).
    static std::shared_ptr<Texture> adoptNative(Renderer& renderer, void* sdlTexture, int width, int height,
                                                const std::string& key);

private:
    Texture() = default;
    void* sdl_ = nullptr;
    const Renderer* renderer_ = nullptr;
    std::weak_ptr<int> life_;
    int width_ = 0, height_ = 0;
    std::string key_;
};

} // namespace eng
