// SpriteFrameCache: named frames read from sprite-sheet property lists (formats 0-3 of
// the common packer layout). Frame names are looked up exactly as written in the sheet.
// A name present in two sheets belongs to the sheet added last. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace eng {

class SpriteFrame;

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Reads plistName (through FileUtils) and its texture (metadata.textureFileName,
    // relative to the plist; else the plist's name with ".png") through TextureCache.
    // All or nothing: a malformed sheet adds no frame, returns false and reports the file
    // and the frame/key (also in error when given). A missing texture warns and its frames
    // show the missing-picture checker. Re-adding a sheet reloads it.
    bool addSpriteFramesWithFile(const std::string& plistName, std::string* error = nullptr);
    // Removes every frame (and alias) that plistName added and still owns.
    void removeSpriteFramesFromFile(const std::string& plistName);
    // Null when no frame has exactly that name.
    std::shared_ptr<SpriteFrame> getSpriteFrameByName(const std::string& name) const;
    void addSpriteFrame(const std::string& name, std::shared_ptr<SpriteFrame> frame);
    void removeSpriteFrameByName(const std::string& name);
    void removeAllSpriteFrames() { frames_.clear(); }
    size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    std::unordered_map<std::string, std::shared_ptr<SpriteFrame>> frames_;
};

} // namespace eng
