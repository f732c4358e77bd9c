#include "engine/skeleton/animation.h"

#include <algorithm>

namespace eng {

namespace {

constexpr int kSampleStride = CurveTimeline::kBezierSamples * 2; // floats per key and channel

// Cubic Bezier through p0..p3 at parameter s, in double so the samples carry no
// rounding of their own beyond the final float.
double bezierPoint(double p0, double p1, double p2, double p3, double s) {
    const double u = 1.0 - s;
    return u * u * u * p0 + 3.0 * u * u * s * p1 + 3.0 * u * s * s * p2 + s * s * s * p3;
}

// Straight line through (x0, y0) and (x1, y1) at x; a zero-length step takes its end.
float lerpAt(float x0, float y0, float x1, float y1, float x) {
    return x1 > x0 ? y0 + (x - x0) / (x1 - x0) * (y1 - y0) : y1;
}

} // namespace

void CurveTimeline::setBezier(size_t key, int channel, float cx1, float cy1, float cx2, float cy2) {
    const size_t needed = times.size() * static_cast<size_t>(channels) * kSampleStride;
    if (bezierSamples.size() != needed) bezierSamples.assign(needed, 0.0f);
    const double t0 = times[key], t1 = times[key + 1];
    const double v0 = values[key * channels + channel], v1 = values[(key + 1) * channels + channel];
    float* out = &bezierSamples[(key * channels + channel) * kSampleStride];
    for (int i = 0; i < kBezierSamples; ++i) {
        const double s = (i + 1) / static_cast<double>(kBezierSamples + 1);
        out[i * 2] = static_cast<float>(bezierPoint(t0, cx1, cx2, t1, s));
        out[i * 2 + 1] = static_cast<float>(bezierPoint(v0, cy1, cy2, v1, s));
    }
    curves[key] = CurveType::Bezier;
}

bool CurveTimeline::evaluate(float time, float* out) const {
    if (times.empty() || time < times.front()) return false;
    // Last key whose time is <= time.
    const size_t key = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
    const float* v0 = &values[key * channels];
    if (key + 1 >= times.size() || curves[key] == CurveType::Stepped) {
        std::copy(v0, v0 + channels, out);
        return true;
    }
    const float* v1 = v0 + channels;
    const float t0 = times[key], t1 = times[key + 1];
    if (curves[key] == CurveType::Linear) {
        const float f = t1 > t0 ? (time - t0) / (t1 - t0) : 1.0f;
        for (int c = 0; c < channels; ++c) out[c] = v0[c] + (v1[c] - v0[c]) * f;
        return true;
    }
    for (int c = 0; c < channels; ++c) {
        // The samples' times rise with the parameter for any sane curve; the first one
        // at or past time closes the straight piece that holds it.
        const float* s = &bezierSamples[(key * channels + c) * kSampleStride];
        if (time <= s[0]) {
            out[c] = lerpAt(t0, v0[c], s[0], s[1], time);
            continue;
        }
        int i = 1;
        while (i < kBezierSamples && s[i * 2] < time) ++i;
        out[c] = i < kBezierSamples ? lerpAt(s[i * 2 - 2], s[i * 2 - 1], s[i * 2], s[i * 2 + 1], time)
                                    : lerpAt(s[kSampleStride - 2], s[kSampleStride - 1], t1, v1[c], time);
    }
    return true;
}

} // namespace eng
