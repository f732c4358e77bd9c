// Setup-pose skeleton data read from a skeleton file. Immutable after loading and
// shared (std::shared_ptr<const SkeletonData>) by every instance made from it.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/skeleton/animation.h"
#include "engine/skeleton/attachment.h"

namespace eng {

// What a bone takes from its parent's world transform. Its position always follows
// the parent; the modes other than Normal drop part of the parent's matrix:
//   OnlyTranslation: nothing else (the bone's own rotation, scale and shear in
//     skeleton axes);
//   NoRotationOrReflection: the parent's scale and shear along its axes, but neither
//     its rotation nor a mirror;
//   NoScale: the parent's rotation and mirror, no scale or shear;
//   NoScaleOrReflection: the parent's rotation only.
// The skeleton's own scale (and flip) applies to every mode.
enum class InheritMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;                   // index of a preceding bone, -1 = root
    float length = 0, x = 0, y = 0;    // points (load scale applied)
    float rotation = 0;                // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;      // degrees
    InheritMode inherit = InheritMode::Normal;
};

enum class BlendMode { Normal, Additive, Multiply, Screen };

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    SkeletonColor color;
    std::string attachment; // setup attachment key; empty = none
    int attachmentKey = -1; // index of `attachment` in attachmentKeys; -1 = none
    BlendMode blend = BlendMode::Normal;
    // Every attachment key a skin or an animation uses on this slot. Skins and
    // attachment timelines refer to keys by index, so posing compares no strings.
    std::vector<std::string> attachmentKeys;
    int findAttachmentKey(const std::string& key) const; // index, or -1 when absent
};

struct Skin {
    std::string name;
    // Per slot index: attachment key -> attachment.
    std::vector<std::unordered_map<std::string, std::unique_ptr<Attachment>>> attachments;
    // Per slot index, indexed like that slot's SlotData::attachmentKeys: the attachment
    // stored under the key, or nullptr.
    std::vector<std::vector<const Attachment*>> byKey;
    // Attachment stored under key for slotIndex, or nullptr.
    const Attachment* getAttachment(int slotIndex, const std::string& key) const;
    // The same by key index (SlotData::attachmentKeys); nullptr for -1 or out of range.
    const Attachment* getAttachmentAt(int slotIndex, int keyIndex) const;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue, audioPath;
    float volume = 1, balance = 0;
};

struct SkeletonData {
    std::string fileName;      // as given to the loader, used in messages
    std::string version, hash; // "skeleton" section
    float x = 0, y = 0, width = 0, height = 0; // setup-pose bounds (load scale applied)
    std::vector<BoneData> bones;               // parents before children
    std::vector<SlotData> slots;               // setup draw order
    std::vector<std::unique_ptr<Skin>> skins;
    const Skin* defaultSkin = nullptr;         // the skin named "default", or nullptr
    std::vector<EventData> events;
    std::vector<Animation> animations;
    // Features the file uses that this runtime does not build (they have no effect),
    // e.g. "IK constraints", "meshes", in a fixed order; empty for our own content.
    std::vector<std::string> unbuiltFeatures;

    // Index, or -1 when absent.
    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const Skin* findSkin(const std::string& name) const;           // nullptr when absent
    const Animation* findAnimation(const std::string& name) const; // nullptr when absent

    // Filled by the loader for the find functions.
    std::unordered_map<std::string, int> boneIndex, slotIndex, animationIndex;
};

} // namespace eng
