// SkeletonNode: a posed, animated skeleton in the scene graph.
//
// Space: the skeleton's "world" (bone world transforms, bounding-box world
// vertices) is this node's own local space; the node's transform (and its
// ancestors', e.g. a fighter mirrored by a Y skew of 180) places it in the scene.
// Advanced by the scheduler (per-frame update while running, so it freezes with
// its screen and follows the global time scale); drawn by the renderer.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/skeleton/animation_state.h"

namespace eng {

class Atlas;
class Texture;
class SkeletonInstance;
struct SkeletonData;
struct Slot;

class SkeletonNode : public Node {
public:
    using CompleteCallback = AnimationState::CompleteCallback;

    // Reads skeletonJsonName (our JSON format, whatever its extension) and atlasName
    // through FileUtils and builds the data at scale (> 0) for this node alone. Page
    // images are looked up next to the atlas file first, then on the search paths.
    // nullptr, with one warning line naming the file and the reason, on failure.
    static RefPtr<SkeletonNode> createWithFiles(const std::string& skeletonJsonName, const std::string& atlasName,
                                                float scale);
    // Uses data parsed elsewhere and shared with other nodes (not copied; the node holds
    // a share of both, so unloading a cache never leaves it dangling). atlas must be the
    // one data was built with. pageFolder: where the page images are looked up first
    // (empty = search paths only). pages: the atlas's page textures when already decoded
    // (by page index; missing or null entries are looked up at the first draw), so that
    // drawing never has to decode or even look for a file. nullptr when data or atlas is null.
    static RefPtr<SkeletonNode> createWithData(std::shared_ptr<const SkeletonData> data, std::shared_ptr<Atlas> atlas,
                                               std::string pageFolder = {},
                                               const std::vector<std::shared_ptr<Texture>>& pages = {});

    // False (skin unchanged, warning) when the skeleton has no such skin. Re-poses at once.
    bool setSkin(const std::string& name);

    // Track 0. setAnimation replaces the current entry and its queue; addAnimation
    // queues after the last entry with no delay. onComplete runs at each loop end
    // (looping) or once at the end (one-shot), during update(). A name the skeleton
    // lacks: returns false, the track is unchanged and onComplete runs at once, inside
    // the call. Callbacks may remove this node or play other animations. The new pose
    // shows from the next update(). These and update() may also be called before
    // anyone holds the node (from a derived class's constructor, say).
    bool setAnimation(const std::string& name, bool loop, CompleteCallback onComplete = {});
    bool addAnimation(const std::string& name, bool loop, CompleteCallback onComplete = {});
    void clearTrack(); // no callbacks
    bool hasAnimation(const std::string& name) const;
    // Playback speed of this skeleton (>= 0, default 1), on top of the scheduler's time scale.
    void setTimeScale(float scale);
    float getTimeScale() const;

    // Slot by name; nullptr when absent. Valid for the node's life.
    Slot* findSlot(const std::string& name);
    const Slot* findSlot(const std::string& name) const;

    // Vertices (x, y pairs) of the slot's bounding box in this node's own space.
    // False and out cleared when the slot shows no attachment or not a bounding box
    // (or the slot is null / absent).
    bool getBoundingBoxWorldVertices(const Slot* slot, std::vector<float>& out) const;
    bool getBoundingBoxWorldVertices(const std::string& slotName, std::vector<float>& out) const;
    // The same vertices in the space of `space`: normally an ancestor (the transforms
    // up to it are chained, so it works outside a running scene too); nullptr = the
    // root of this node's tree (the scene's world); any other node goes through world space.
    bool getBoundingBoxVertices(const Slot* slot, const Node* space, std::vector<Vec2>& out) const;
    // Axis-aligned bounds of those vertices in `space`; nullopt when the slot shows no box.
    std::optional<Rect> getBoundingBoxRect(const Slot* slot, const Node* space) const;
    // Transform from this node's space to `space`'s (rules as above).
    Affine getTransformTo(const Node* space) const;

    // Outlines bounding boxes when drawn (content checking); off by default.
    void setDebugBoundingBoxes(bool on) { debugBoxes_ = on; }

    SkeletonInstance& getSkeleton() { return *skeleton_; }
    const SkeletonInstance& getSkeleton() const { return *skeleton_; }
    const std::shared_ptr<const SkeletonData>& getData() const { return data_; }

    // Advances the animation by dt (already scaled by the scheduler) and poses.
    void update(float dt) override;
    void onEnter() override;
    // Region attachments in draw order, textured with their atlas page, tinted by
    // node colour x slot colour x attachment colour, alpha by opacity. Every blend mode
    // draws as normal alpha blending; premultiplied pages are drawn as straight alpha.
    void draw(Renderer& renderer, const Affine& worldTransform, float worldOpacity) override;

protected:
    SkeletonNode();
    ~SkeletonNode() override;
    bool setUp(std::shared_ptr<const SkeletonData> data, std::shared_ptr<Atlas> atlas, std::string pageFolder,
               const std::vector<std::shared_ptr<Texture>>& pages = {});

private:
    const Texture* getPageTexture(Renderer& renderer, int page);
    void drawBoundingBoxes(Renderer& renderer, const Affine& worldTransform, float worldOpacity);

    std::shared_ptr<Atlas> atlas_; // declared first: the data refers into it
    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<SkeletonInstance> skeleton_;
    std::string pageFolder_;
    struct PageTexture;
    std::vector<PageTexture> pages_;
    struct Buffers;
    mutable std::unique_ptr<Buffers> buffers_; // per-frame work space, kept for its capacity
    bool debugBoxes_ = false;
};

} // namespace eng
