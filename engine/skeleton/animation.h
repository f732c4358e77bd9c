// Animations: keyed timelines over bones and slots, evaluated at full strength.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

enum class CurveType : std::uint8_t { Linear, Stepped, Bezier };

// Keys of 1..4 float channels. The curve of key i shapes the segment to key i + 1.
struct CurveTimeline {
    int channels = 1;
    std::vector<float> times;      // seconds, non-decreasing
    std::vector<float> values;     // times.size() * channels
    std::vector<CurveType> curves; // per key
    // Per key, channels * 4 Bezier control values (cx1, cy1, cx2, cy2) in absolute
    // seconds and value units; only meaningful for Bezier keys.
    std::vector<float> beziers;

    // Writes the channel values at time into out. Returns false (out untouched)
    // before the first key; holds the last key after the end.
    bool evaluate(float time, float* out) const;
};

enum class BoneProperty : std::uint8_t {
    Rotate, Translate, TranslateX, TranslateY, Scale, ScaleX, ScaleY, Shear, ShearX, ShearY
};

struct BoneTimeline {
    int bone = 0;
    BoneProperty property = BoneProperty::Rotate;
    CurveTimeline curve; // 1 channel, or 2 (x, y) for Translate, Scale, Shear
};

enum class SlotColorProperty : std::uint8_t { Rgba, Rgb, Alpha };

struct SlotColorTimeline {
    int slot = 0;
    SlotColorProperty property = SlotColorProperty::Rgba;
    CurveTimeline curve; // 4, 3 or 1 channels
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<std::optional<std::string>> names; // nullopt clears the slot
};

struct DrawOrderTimeline {
    std::vector<float> times;
    std::vector<std::vector<int>> orders; // per key: slot indices in draw order; empty = setup order
};

struct EventKey {
    float time = 0;
    int event = 0; // index into SkeletonData::events
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float volume = 1, balance = 0;
};

struct Animation {
    std::string name;
    float duration = 0; // seconds: the last key time over all timelines, skipped kinds included
    std::vector<BoneTimeline> bones;
    std::vector<SlotColorTimeline> colors;
    std::vector<AttachmentTimeline> attachments;
    std::optional<DrawOrderTimeline> drawOrder;
    std::vector<EventKey> events; // read, kept in time order; not fired by AnimationState
};

} // namespace eng
