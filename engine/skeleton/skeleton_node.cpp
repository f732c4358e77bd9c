#include "engine/skeleton/skeleton_node.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/file_utils.h"
#include "engine/render/renderer.h"
#include "engine/scene/input.h" // Node's listener handles are destroyed here
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"
#include "engine/skeleton/skeleton_log.h"

namespace eng {

namespace {

constexpr float kDebugLineWidth = 1.0f;             // points, bounding-box outlines
constexpr Color4B kDebugBoxColor{0, 255, 0, 200};   // outline colour

// Holds a node for a call whose callbacks may remove it. A node nobody holds yet (a
// fighter setting up its skeleton in its own constructor) is left alone: taking and
// dropping its first share would destroy it, and having no parent or owner, no
// callback can take it away.
RefPtr<SkeletonNode> holdDuringCall(SkeletonNode* node) {
    return node->getReferenceCount() > 0 ? RefPtr<SkeletonNode>(node) : nullptr;
}

std::uint8_t toByte(float unit) {
    return static_cast<std::uint8_t>(std::clamp(unit, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

// The texture of one atlas page: handed in decoded by the maker (the loading screens
// decode the pages of what a screen will show), or else resolved on the main thread at
// the first draw (the data may have been parsed on a worker, where the cache must not
// be used).
struct SkeletonNode::PageTexture {
    std::shared_ptr<Texture> texture;
    const Renderer* triedFor = nullptr; // last renderer a lookup was made for
};

struct SkeletonNode::Buffers {
    std::vector<Vertex> vertices; // draw()'s batch
    std::vector<int> indices;
    std::vector<float> box;       // getBoundingBoxRect()'s vertices
};

SkeletonNode::SkeletonNode() = default;
SkeletonNode::~SkeletonNode() = default;

RefPtr<SkeletonNode> SkeletonNode::createWithFiles(const std::string& skeletonJsonName, const std::string& atlasName,
                                                   float scale) {
    if (!(scale > 0.0f)) {
        skeletonWarn("%s: scale %g must be positive", skeletonJsonName.c_str(), static_cast<double>(scale));
        return nullptr;
    }
    const FileUtils& files = FileUtils::getInstance();
    std::string error;
    std::optional<std::string> atlasText = files.readText(atlasName, &error);
    if (!atlasText) {
        skeletonWarn("%s", error.c_str());
        return nullptr;
    }
    std::shared_ptr<Atlas> atlas = loadAtlas(*atlasText, atlasName, &error);
    if (!atlas) {
        skeletonWarn("%s", error.c_str());
        return nullptr;
    }
    std::optional<std::string> json = files.readText(skeletonJsonName, &error);
    if (!json) {
        skeletonWarn("%s", error.c_str());
        return nullptr;
    }
    std::shared_ptr<const SkeletonData> data = loadSkeletonData(*json, skeletonJsonName, atlas.get(), scale, &error);
    if (!data) {
        skeletonWarn("%s", error.c_str());
        return nullptr;
    }
    const std::string atlasPath = files.fullPathFor(atlasName);
    return createWithData(std::move(data), std::move(atlas), std::filesystem::path(atlasPath).parent_path().string());
}

RefPtr<SkeletonNode> SkeletonNode::createWithData(std::shared_ptr<const SkeletonData> data,
                                                  std::shared_ptr<Atlas> atlas, std::string pageFolder,
                                                  const std::vector<std::shared_ptr<Texture>>& pages) {
    RefPtr<SkeletonNode> node(new SkeletonNode());
    if (!node->setUp(std::move(data), std::move(atlas), std::move(pageFolder), pages)) return nullptr;
    return node;
}

bool SkeletonNode::setUp(std::shared_ptr<const SkeletonData> data, std::shared_ptr<Atlas> atlas,
                         std::string pageFolder, const std::vector<std::shared_ptr<Texture>>& pages) {
    if (!data || !atlas) return false;
    atlas_ = std::move(atlas);
    data_ = std::move(data);
    skeleton_ = std::make_unique<SkeletonInstance>(data_);
    pageFolder_ = std::move(pageFolder);
    pages_.resize(atlas_->getPages().size());
    for (size_t i = 0; i < pages_.size() && i < pages.size(); ++i) pages_[i].texture = pages[i];
    skeleton_->pose();
    return true;
}

bool SkeletonNode::setSkin(const std::string& name) {
    if (!skeleton_->setSkin(name)) {
        skeletonWarn("%s: no skin '%s'", data_->fileName.c_str(), name.c_str());
        return false;
    }
    skeleton_->pose();
    return true;
}

bool SkeletonNode::setAnimation(const std::string& name, bool loop, CompleteCallback onComplete) {
    const auto keep = holdDuringCall(this); // a missing name calls back at once, and that may remove us
    return skeleton_->getAnimationState().setAnimation(name, loop, std::move(onComplete));
}

bool SkeletonNode::addAnimation(const std::string& name, bool loop, CompleteCallback onComplete) {
    const auto keep = holdDuringCall(this);
    return skeleton_->getAnimationState().addAnimation(name, loop, std::move(onComplete));
}

void SkeletonNode::clearTrack() { skeleton_->getAnimationState().clearTrack(); }

bool SkeletonNode::hasAnimation(const std::string& name) const { return data_->findAnimation(name) != nullptr; }

void SkeletonNode::setTimeScale(float scale) { skeleton_->getAnimationState().setTimeScale(std::max(0.0f, scale)); }

float SkeletonNode::getTimeScale() const { return skeleton_->getAnimationState().getTimeScale(); }

Slot* SkeletonNode::findSlot(const std::string& name) { return skeleton_->findSlot(name); }

const Slot* SkeletonNode::findSlot(const std::string& name) const { return skeleton_->findSlot(name); }

bool SkeletonNode::getBoundingBoxWorldVertices(const Slot* slot, std::vector<float>& out) const {
    if (!slot) {
        out.clear();
        return false;
    }
    return skeleton_->getBoundingBoxWorldVertices(*slot, out);
}

bool SkeletonNode::getBoundingBoxWorldVertices(const std::string& slotName, std::vector<float>& out) const {
    return getBoundingBoxWorldVertices(findSlot(slotName), out);
}

Affine SkeletonNode::getTransformTo(const Node* space) const {
    if (space == this) return Affine::identity();
    Affine t = getNodeToParentTransform();
    for (const Node* p = getParent(); p; p = p->getParent()) {
        if (p == space) return t;
        t = p->getNodeToParentTransform() * t;
    }
    if (!space) return t;
    return space->getWorldToNodeTransform() * t;
}

bool SkeletonNode::getBoundingBoxVertices(const Slot* slot, const Node* space, std::vector<Vec2>& out) const {
    out.clear();
    std::vector<float> local;
    if (!getBoundingBoxWorldVertices(slot, local)) return false;
    const Affine t = getTransformTo(space);
    out.reserve(local.size() / 2);
    for (size_t i = 0; i + 1 < local.size(); i += 2) out.push_back(t.applyToPoint({local[i], local[i + 1]}));
    return true;
}

std::optional<Rect> SkeletonNode::getBoundingBoxRect(const Slot* slot, const Node* space) const {
    // Asked for every fighter every frame (the hit tests): the vertices go through the
    // node's own buffer, which stops growing after the first calls.
    if (!buffers_) buffers_ = std::make_unique<Buffers>();
    std::vector<float>& local = buffers_->box;
    if (!getBoundingBoxWorldVertices(slot, local) || local.size() < 2) return std::nullopt;
    const Affine t = getTransformTo(space);
    const Vec2 first = t.applyToPoint({local[0], local[1]});
    float minX = first.x, maxX = first.x, minY = first.y, maxY = first.y;
    for (size_t i = 2; i + 1 < local.size(); i += 2) {
        const Vec2 p = t.applyToPoint({local[i], local[i + 1]});
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    // A thaw (onExit then onEnter) keeps the existing schedule: re-scheduling would
    // restart it and could skip the current frame.
    if (!isScheduled(kUpdateKey)) scheduleUpdate();
}

void SkeletonNode::update(float dt) {
    // Completion callbacks may remove this node from its parent; it must live until
    // the pose below is done, whoever called update.
    const auto keep = holdDuringCall(this);
    skeleton_->update(dt);
    skeleton_->pose();
}

const Texture* SkeletonNode::getPageTexture(Renderer& renderer, int page) {
    if (page < 0 || static_cast<size_t>(page) >= pages_.size()) return nullptr;
    PageTexture& p = pages_[static_cast<size_t>(page)];
    if (p.texture && p.texture->isValid() && p.texture->getRenderer() == &renderer) return p.texture.get();
    if (!p.texture && p.triedFor == &renderer) return nullptr;
    TextureCache& cache = TextureCache::getInstance();
    if (cache.getRenderer() != &renderer) return nullptr; // the cache uploads for its own renderer only
    p.triedFor = &renderer;
    std::string name = atlas_->getPages()[static_cast<size_t>(page)].name;
    if (!pageFolder_.empty()) {
        std::string besideAtlas = (std::filesystem::path(pageFolder_) / name).string();
        if (FileUtils::getInstance().isFileExist(besideAtlas)) name = besideAtlas;
    }
    // A missing page shows the cache's checker so the fault is visible, not silent.
    p.texture = cache.addImageOrDefault(name);
    return p.texture.get();
}

void SkeletonNode::draw(Renderer& renderer, const Affine& worldTransform, float worldOpacity) {
    const Color3B tint = getColor();
    const Color4B modulate{tint.r, tint.g, tint.b, toByte(worldOpacity)};
    if (modulate.a == 0) return;

    // Consecutive regions on the same page go out as one batch. The buffers are the
    // node's, cleared and refilled every draw: after the first frames they never grow.
    if (!buffers_) buffers_ = std::make_unique<Buffers>();
    std::vector<Vertex>& vertices = buffers_->vertices;
    std::vector<int>& indices = buffers_->indices;
    vertices.clear();
    indices.clear();
    const Texture* batchTexture = nullptr;
    int batchPage = -1;
    auto flush = [&] {
        if (!indices.empty() && batchTexture)
            renderer.drawTriangles(batchTexture, vertices, indices, worldTransform, modulate);
        vertices.clear();
        indices.clear();
    };

    const auto& slots = skeleton_->getSlots();
    float corners[8], uvs[8];
    for (int index : skeleton_->getDrawOrder()) {
        const Slot& slot = slots[static_cast<size_t>(index)];
        if (!slot.attachment || slot.attachment->type != AttachmentType::Region) continue;
        const auto& region = static_cast<const RegionAttachment&>(*slot.attachment);
        if (!region.region) continue;
        const SkeletonColor& sc = slot.color;
        const SkeletonColor& ac = region.color;
        const Color4B color{toByte(sc.r * ac.r), toByte(sc.g * ac.g), toByte(sc.b * ac.b), toByte(sc.a * ac.a)};
        if (color.a == 0) continue;
        if (region.region->page != batchPage) {
            flush();
            batchPage = region.region->page;
            batchTexture = getPageTexture(renderer, batchPage);
        }
        if (!batchTexture) continue;
        skeleton_->getRegionWorldVertices(slot, corners, uvs);
        const int base = static_cast<int>(vertices.size());
        for (int i = 0; i < 4; ++i)
            vertices.push_back({{corners[i * 2], corners[i * 2 + 1]}, {uvs[i * 2], uvs[i * 2 + 1]}, color});
        // Corners come as BL, TL, TR, BR.
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
    }
    flush();
    if (debugBoxes_) drawBoundingBoxes(renderer, worldTransform, worldOpacity);
}

void SkeletonNode::drawBoundingBoxes(Renderer& renderer, const Affine& worldTransform, float worldOpacity) {
    Color4B color = kDebugBoxColor;
    color.a = toByte(worldOpacity * static_cast<float>(color.a) / 255.0f);
    // Each edge as a thin quad in this node's space, so it follows mirroring and scale.
    const float half = kDebugLineWidth / std::max(renderer.getScale(), 1e-3f) * 0.5f;
    std::vector<float> points;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    for (const Slot& slot : skeleton_->getSlots()) {
        if (!skeleton_->getBoundingBoxWorldVertices(slot, points) || points.size() < 4) continue;
        const size_t n = points.size() / 2;
        for (size_t i = 0; i < n; ++i) {
            const Vec2 a{points[i * 2], points[i * 2 + 1]};
            const Vec2 b{points[((i + 1) % n) * 2], points[((i + 1) % n) * 2 + 1]};
            const Vec2 d = b - a;
            const float len = d.getLength();
            if (len <= 0.0f) continue;
            const Vec2 normal{-d.y / len * half, d.x / len * half};
            const int base = static_cast<int>(vertices.size());
            for (Vec2 p : {a - normal, a + normal, b + normal, b - normal}) vertices.push_back({p, {0, 0}, color});
            for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
        }
    }
    if (!indices.empty()) renderer.drawTriangles(nullptr, vertices, indices, worldTransform, Color4B{});
}

} // namespace eng
