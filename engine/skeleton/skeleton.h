// One posed skeleton: per-instance bones, slots, skin and track-0 animation state
// over shared, immutable SkeletonData. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_data.h"

namespace eng {

struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    // Local pose (setup values plus animation).
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    // World transform, valid after updateWorldTransform(): world = [a b; c d] * local + (worldX, worldY).
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
};

struct Slot {
    const SlotData* data = nullptr;
    const Attachment* attachment = nullptr; // nullptr = shows nothing; owned by a skin
    int attachmentKey = -1;                 // index into data->attachmentKeys; -1 = none
    SkeletonColor color;
    // Key the slot shows (even one no skin has, which shows nothing); empty when none.
    std::string_view attachmentName() const {
        return attachmentKey < 0 ? std::string_view() : std::string_view(data->attachmentKeys[attachmentKey]);
    }
};

class SkeletonInstance {
public:
    explicit SkeletonInstance(std::shared_ptr<const SkeletonData> data); // data must not be null
    SkeletonInstance(const SkeletonInstance&) = delete;
    SkeletonInstance& operator=(const SkeletonInstance&) = delete;

    const SkeletonData& getData() const { return *data_; }
    const std::vector<Bone>& getBones() const { return bones_; }
    std::vector<Bone>& getBones() { return bones_; }
    const std::vector<Slot>& getSlots() const { return slots_; }
    std::vector<Slot>& getSlots() { return slots_; }
    const std::vector<int>& getDrawOrder() const { return drawOrder_; } // slot indices, first drawn first
    std::vector<int>& getDrawOrder() { return drawOrder_; }
    Bone* findBone(const std::string& name);  // nullptr when absent
    Slot* findSlot(const std::string& name);  // nullptr when absent
    const Slot* findSlot(const std::string& name) const;

    // Skeleton placement applied to the root bone: position in points, scale (-1 mirrors).
    void setPosition(float x, float y) { x_ = x; y_ = y; }
    void setScale(float scaleX, float scaleY) { scaleX_ = scaleX; scaleY_ = scaleY; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Makes name the active skin (lookups then fall back to "default") and resets
    // every slot to its setup attachment through the new lookup. Returns false and
    // changes nothing when the data has no such skin. An empty name clears the skin.
    bool setSkin(const std::string& name);
    const Skin* getSkin() const { return skin_; }
    // Attachment under key for the slot: active skin first, then the default skin.
    const Attachment* getAttachment(int slotIndex, const std::string& key) const;
    // The same by key index (SlotData::attachmentKeys); nullptr for -1. No string work.
    const Attachment* getAttachmentAt(int slotIndex, int keyIndex) const;
    // Shows key on the slot (empty = none). False when no skin has it (slot unchanged).
    bool setAttachment(const std::string& slotName, const std::string& key);

    void setToSetupPose();       // bones and slots
    void setBonesToSetupPose();
    void setSlotsToSetupPose();  // attachments, colours and draw order
    void updateWorldTransform(); // bones in data order, each by its inherit mode

    // Track-0 playback. update advances time and fires completion callbacks; pose
    // applies the current animation over the setup pose and updates world transforms.
    // pose() neither allocates nor looks anything up by name.
    AnimationState& getAnimationState() { return state_; }
    const AnimationState& getAnimationState() const { return state_; }
    void update(float dt) { state_.update(dt); }
    void pose();

    // World corners BL, TL, TR, BR (x0, y0, ...) of the slot's region attachment and
    // its UVs (may be nullptr). False when the slot does not show a region.
    bool getRegionWorldVertices(const Slot& slot, float corners[8], float uvs[8]) const;
    // World vertices (x, y pairs) of the slot's bounding box. False and out cleared when
    // the slot shows no attachment or the attachment is not a bounding box.
    bool getBoundingBoxWorldVertices(const Slot& slot, std::vector<float>& out) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
    const Skin* skin_ = nullptr;
    float x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1;
    AnimationState state_;
};

} // namespace eng
