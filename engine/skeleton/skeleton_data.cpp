#include "engine/skeleton/skeleton_data.h"

namespace eng {

const Attachment* Skin::getAttachment(int slotIndex, const std::string& key) const {
    if (slotIndex < 0 || slotIndex >= static_cast<int>(attachments.size())) return nullptr;
    const auto& map = attachments[slotIndex];
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second.get();
}

const Attachment* Skin::getAttachmentAt(int slotIndex, int keyIndex) const {
    if (slotIndex < 0 || slotIndex >= static_cast<int>(byKey.size()) || keyIndex < 0) return nullptr;
    const auto& keys = byKey[static_cast<size_t>(slotIndex)];
    return keyIndex < static_cast<int>(keys.size()) ? keys[static_cast<size_t>(keyIndex)] : nullptr;
}

int SlotData::findAttachmentKey(const std::string& key) const {
    // A slot has a handful of keys; this runs on calls by name, never while posing.
    for (size_t i = 0; i < attachmentKeys.size(); ++i)
        if (attachmentKeys[i] == key) return static_cast<int>(i);
    return -1;
}

namespace {
int find(const std::unordered_map<std::string, int>& index, const std::string& name) {
    auto it = index.find(name);
    return it == index.end() ? -1 : it->second;
}
} // namespace

int SkeletonData::findBone(const std::string& name) const { return find(boneIndex, name); }
int SkeletonData::findSlot(const std::string& name) const { return find(slotIndex, name); }

const Skin* SkeletonData::findSkin(const std::string& name) const {
    for (const auto& skin : skins)
        if (skin->name == name) return skin.get();
    return nullptr;
}

const Animation* SkeletonData::findAnimation(const std::string& name) const {
    int i = find(animationIndex, name);
    return i < 0 ? nullptr : &animations[i];
}

} // namespace eng
