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

const Attachment* SkeletonInstance::getAttachmentAt(int slotIndex, int keyIndex) const {
    if (keyIndex < 0) return nullptr;
    if (skin_) {
        if (const Attachment* a = skin_->getAttachmentAt(slotIndex, keyIndex)) return a;
    }
    return data_->defaultSkin ? data_->defaultSkin->getAttachmentAt(slotIndex, keyIndex) : nullptr;
}

bool SkeletonInstance::setAttachment(const std::string& slotName, const std::string& key) {
    int i = data_->findSlot(slotName);
    if (i < 0) return false;
    Slot& slot = slots_[static_cast<size_t>(i)];
    if (key.empty()) {
        slot.attachment = nullptr;
        slot.attachmentKey = -1;
        return true;
    }
    const int keyIndex = slot.data->findAttachmentKey(key); // a key no skin has is not among them
    const Attachment* a = getAttachmentAt(i, keyIndex);
    if (!a) return false;
    slot.attachment = a;
    slot.attachmentKey = keyIndex;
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
        s.attachmentKey = s.data->attachmentKey;
        s.attachment = getAttachmentAt(static_cast<int>(i), s.attachmentKey);
    }
}

namespace {

// A 2 x 2 world matrix: world = [a b; c d] * local + translation.
struct Matrix {
    float a, b, c, d;
};

// Below this squared length a parent's axis has collapsed (a scale of about 0.01).
constexpr float kCollapsed = 1e-4f;

// The bone's own matrix: its axes turned by rotation plus their shears, then scaled.
Matrix localMatrix(float rotation, float scaleX, float scaleY, float shearX, float shearY) {
    const float rx = (rotation + shearX) * kDegToRad;
    const float cx = std::cos(rx), sx = std::sin(rx);
    // Equal shears keep the y axis the x axis turned by 90 degrees: one sine and cosine.
    if (shearX == shearY) return {cx * scaleX, -sx * scaleY, sx * scaleX, cx * scaleY};
    const float ry = (rotation + 90.0f + shearY) * kDegToRad;
    return {cx * scaleX, std::cos(ry) * scaleY, sx * scaleX, std::sin(ry) * scaleY};
}

Matrix multiply(const Matrix& p, const Matrix& l) {
    return {p.a * l.a + p.b * l.c, p.a * l.b + p.b * l.d, p.c * l.a + p.d * l.c, p.c * l.b + p.d * l.d};
}

} // namespace

void SkeletonInstance::updateWorldTransform() {
    // The skeleton's scale is taken out of a parent's matrix before part of it is
    // dropped, and put back on the result, so a flip of the whole skeleton mirrors
    // every mode alike.
    const float unscaleX = scaleX_ != 0 ? 1.0f / scaleX_ : 0.0f, unscaleY = scaleY_ != 0 ? 1.0f / scaleY_ : 0.0f;
    const bool skeletonMirrored = (scaleX_ < 0) != (scaleY_ < 0);
    for (Bone& bone : bones_) {
        if (bone.parent < 0) {
            const Matrix l = localMatrix(bone.rotation, bone.scaleX, bone.scaleY, bone.shearX, bone.shearY);
            bone.a = l.a * scaleX_; bone.b = l.b * scaleX_;
            bone.c = l.c * scaleY_; bone.d = l.d * scaleY_;
            bone.worldX = bone.x * scaleX_ + x_;
            bone.worldY = bone.y * scaleY_ + y_;
            continue;
        }
        const Bone& p = bones_[static_cast<size_t>(bone.parent)];
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
        const InheritMode mode = bone.data->inherit;
        if (mode == InheritMode::Normal) {
            const Matrix w = multiply({p.a, p.b, p.c, p.d},
                                      localMatrix(bone.rotation, bone.scaleX, bone.scaleY, bone.shearX, bone.shearY));
            bone.a = w.a; bone.b = w.b; bone.c = w.c; bone.d = w.d;
            continue;
        }
        const Matrix parent{p.a * unscaleX, p.b * unscaleX, p.c * unscaleY, p.d * unscaleY};
        Matrix w{};
        switch (mode) {
        case InheritMode::Normal:
        case InheritMode::OnlyTranslation:
            w = localMatrix(bone.rotation, bone.scaleX, bone.scaleY, bone.shearX, bone.shearY);
            break;
        case InheritMode::NoRotationOrReflection: {
            // Parent = Q D with Q a rotation by `turn` and D a positive diagonal; the bone
            // takes Q D Q^-1 (the parent's scale along its own axes) and its own rotation.
            const float lengthSq = parent.a * parent.a + parent.c * parent.c;
            float turn;
            Matrix qd;
            if (lengthSq > kCollapsed) {
                const float ySide = std::abs(parent.a * parent.d - parent.b * parent.c) / lengthSq;
                qd = {parent.a, -parent.c * ySide, parent.c, parent.a * ySide};
                turn = std::atan2(parent.c, parent.a);
            } else { // the x axis has collapsed: the y axis gives the turn
                qd = {0, parent.b, 0, parent.d};
                turn = std::atan2(parent.d, parent.b) - 90.0f * kDegToRad;
            }
            w = multiply(qd, localMatrix(bone.rotation - turn / kDegToRad, bone.scaleX, bone.scaleY, bone.shearX,
                                         bone.shearY));
            break;
        }
        case InheritMode::NoScale:
        case InheritMode::NoScaleOrReflection: {
            // The parent turns (and may mirror) the bone's x axis; the bone keeps its own
            // length and shear along it.
            const float r = bone.rotation * kDegToRad;
            const float cr = std::cos(r), sr = std::sin(r);
            float za = parent.a * cr + parent.b * sr, zc = parent.c * cr + parent.d * sr;
            const float lengthSq = za * za + zc * zc;
            const float inverse = lengthSq > kCollapsed * kCollapsed ? 1.0f / std::sqrt(lengthSq) : 0.0f;
            za *= inverse;
            zc *= inverse;
            // Only a mirror of the parent's own counts, not the whole skeleton's flip.
            const bool parentMirrored = (p.a * p.d - p.b * p.c < 0) != skeletonMirrored;
            const float side = (mode == InheritMode::NoScale && parentMirrored) ? -1.0f : 1.0f;
            w = multiply({za, -zc * side, zc, za * side},
                         localMatrix(0, bone.scaleX, bone.scaleY, bone.shearX, bone.shearY));
            break;
        }
        }
        bone.a = w.a * scaleX_; bone.b = w.b * scaleX_;
        bone.c = w.c * scaleY_; bone.d = w.d * scaleY_;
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
