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
    // A Bezier segment is evaluated as the editor does: the curve is sampled at the
    // parameter 0.1, 0.2, ... 0.9 and those points, with the two keys, are joined by
    // straight lines in time (ten segments).
    static constexpr int kBezierSamples = 9;

    int channels = 1;
    std::vector<float> times;      // seconds, non-decreasing
    std::vector<float> values;     // times.size() * channels
    std::vector<CurveType> curves; // per key
    // Per key and channel, kBezierSamples (time, value) points of that key's Bezier
    // segment, in seconds and value units (zeros for other keys). Made by setBezier.
    std::vector<float> bezierSamples; // times.size() * channels * kBezierSamples * 2

    // Makes key (not the last) a Bezier key for channel from its absolute control
    // points (cx1, cy1) and (cx2, cy2); times and values of key and key + 1 must be set.
    void setBezier(size_t key, int channel, float cx1, float cy1, float cx2, float cy2);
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
    std::vector<int> keys; // per key: index into the slot's SlotData::attachmentKeys, -1 clears the slot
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
