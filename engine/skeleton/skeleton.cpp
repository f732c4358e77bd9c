#include "engine/skeleton/skeleton.h"

#include <cmath>

namespace eng {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

SkeletonInstance::SkeletonInstance(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)), state_(*data_) {
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        bones_[i].data = &data_->bones[i];
        bones_[i].parent = data_->bones[i].parent;
    }
    slots_.resize(data_->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->slots[i];
    setToSetupPose();
    updateWorldTransform();
}

Bone* SkeletonInstance::findBone(const std::string& name) {
    int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[i];
}

Slot* SkeletonInstance::findSlot(const std::string& name) {
    int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[i];
}

const Slot* SkeletonInstance::findSlot(const std::string& name) const {
    int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[i];
}

bool SkeletonInstance::setSkin(const std::string& name) {
    const Skin* skin = nullptr;
    if (!name.empty()) {
        skin = data_->findSkin(name);
        if (!skin) return false;
    }
    skin_ = skin;
    setSlotsToSetupPose();
    return true;
}

const Attachment* SkeletonInstance::getAttachment(int slotIndex, const std::string& key) const {
    if (skin_) {
        if (const Attachment* a = skin_->getAttachment(slotIndex, key)) return a;
    }
    return data_->defaultSkin ? data_->defaultSkin->getAttachment(slotIndex, key) : nullptr;
}

bool SkeletonInstance::setAttachment(const std::string& slotName, const std::string& key) {
    int i = data_->findSlot(slotName);
    if (i < 0) return false;
    const Attachment* a = nullptr;
    if (!key.empty()) {
        a = getAttachment(i, key);
        if (!a) return false;
    }
    slots_[i].attachment = a;
    slots_[i].attachmentName = key;
    return true;
}

void SkeletonInstance::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void SkeletonInstance::setBonesToSetupPose() {
    for (Bone& b : bones_) {
        const BoneData& d = *b.data;
        b.x = d.x; b.y = d.y; b.rotation = d.rotation;
        b.scaleX = d.scaleX; b.scaleY = d.scaleY; b.shearX = d.shearX; b.shearY = d.shearY;
    }
}

void SkeletonInstance::setSlotsToSetupPose() {
    drawOrder_.resize(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        drawOrder_[i] = static_cast<int>(i);
        s.color = s.data->color;
        s.attachmentName = s.data->attachment;
        s.attachment = s.attachmentName.empty() ? nullptr : getAttachment(static_cast<int>(i), s.attachmentName);
    }
}

void SkeletonInstance::updateWorldTransform() {
    // Every inherit mode is treated as Normal: our content uses no other.
    for (Bone& bone : bones_) {
        const float rx = (bone.rotation + bone.shearX) * kDegToRad;
        const float ry = (bone.rotation + 90.0f + bone.shearY) * kDegToRad;
        const float la = std::cos(rx) * bone.scaleX, lb = std::cos(ry) * bone.scaleY;
        const float lc = std::sin(rx) * bone.scaleX, ld = std::sin(ry) * bone.scaleY;
        if (bone.parent < 0) {
            bone.a = la * scaleX_; bone.b = lb * scaleX_;
            bone.c = lc * scaleY_; bone.d = ld * scaleY_;
            bone.worldX = bone.x * scaleX_ + x_;
            bone.worldY = bone.y * scaleY_ + y_;
            continue;
        }
        const Bone& p = bones_[bone.parent];
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
    }
}

void SkeletonInstance::pose() {
    setToSetupPose();
    state_.apply(*this);
    updateWorldTransform();
}

bool SkeletonInstance::getRegionWorldVertices(const Slot& slot, float corners[8], float uvs[8]) const {
    if (!slot.attachment || slot.attachment->type != AttachmentType::Region) return false;
    const auto& region = static_cast<const RegionAttachment&>(*slot.attachment);
    const Bone& bone = bones_[slot.data->bone];
    for (int i = 0; i < 4; ++i) {
        const float x = region.offsets[i * 2], y = region.offsets[i * 2 + 1];
        corners[i * 2] = bone.a * x + bone.b * y + bone.worldX;
        corners[i * 2 + 1] = bone.c * x + bone.d * y + bone.worldY;
    }
    if (uvs) std::copy(region.uvs, region.uvs + 8, uvs);
    return true;
}

bool SkeletonInstance::getBoundingBoxWorldVertices(const Slot& slot, std::vector<float>& out) const {
    out.clear();
    if (!slot.attachment || slot.attachment->type != AttachmentType::BoundingBox) return false;
    const auto& box = static_cast<const BoundingBoxAttachment&>(*slot.attachment);
    out.resize(static_cast<size_t>(box.vertexCount) * 2);
    if (!box.isWeighted()) {
        const Bone& bone = bones_[slot.data->bone];
        for (int i = 0; i < box.vertexCount; ++i) {
            const float x = box.vertices[i * 2], y = box.vertices[i * 2 + 1];
            out[i * 2] = bone.a * x + bone.b * y + bone.worldX;
            out[i * 2 + 1] = bone.c * x + bone.d * y + bone.worldY;
        }
        return true;
    }
    size_t b = 0, v = 0;
    for (int i = 0; i < box.vertexCount; ++i) {
        float wx = 0, wy = 0;
        const int count = box.bones[b++];
        for (int k = 0; k < count; ++k, v += 3) {
            const Bone& bone = bones_[box.bones[b++]];
            const float x = box.vertices[v], y = box.vertices[v + 1], w = box.vertices[v + 2];
            wx += (bone.a * x + bone.b * y + bone.worldX) * w;
            wy += (bone.c * x + bone.d * y + bone.worldY) * w;
        }
        out[i * 2] = wx;
        out[i * 2 + 1] = wy;
    }
    return true;
}

} // namespace eng
