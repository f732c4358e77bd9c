// Attachments our runtime reads: textured regions and bounding boxes.
// Immutable once loaded; shared by every instance of the skeleton data.
#pragma once

#include <string>
#include <vector>

namespace eng {

struct AtlasRegion;

struct SkeletonColor {
    float r = 1, g = 1, b = 1, a = 1; // 0..1
};

enum class AttachmentType { Region, BoundingBox };

struct Attachment {
    virtual ~Attachment() = default;
    AttachmentType type = AttachmentType::Region;
    std::string name; // the attachment's own name (defaults to its skin key)
};

struct RegionAttachment : Attachment {
    std::string path;                       // atlas region name
    float x = 0, y = 0, rotation = 0;       // offset in bone space (points, load scale applied), degrees
    float scaleX = 1, scaleY = 1;
    float width = 0, height = 0;            // points, load scale applied
    SkeletonColor color;
    const AtlasRegion* region = nullptr;    // owned by the atlas; nullptr when loaded without an atlas
    float offsets[8] = {};                  // corners BL, TL, TR, BR in bone space (x0, y0, x1, y1, ...)
    float uvs[8] = {};                      // matching texture coordinates (0..1 when no atlas)
};

struct BoundingBoxAttachment : Attachment {
    int vertexCount = 0;
    // Unweighted (bones empty): vertices = x, y pairs in the slot bone's space.
    // Weighted: bones = per vertex n, then n bone indices; vertices = per bone
    // influence x, y, weight (positions in that bone's space).
    std::vector<int> bones;
    std::vector<float> vertices;
    bool isWeighted() const { return !bones.empty(); }
};

} // namespace eng
