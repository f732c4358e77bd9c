#include "engine/skeleton/animation.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr int kBezierIterations = 24; // bisection steps; leaves < 1e-7 of the segment in parameter

double bezierPoint(double p0, double p1, double p2, double p3, double s) {
    double u = 1.0 - s;
    return u * u * u * p0 + 3.0 * u * u * s * p1 + 3.0 * u * s * s * p2 + s * s * s * p3;
}

// Solves the curve's time polynomial for its parameter, then evaluates the value
// polynomial there. An exact solve is used rather than the editor's sampled
// approximation: it is within a hair of it and does not need per-curve tables.
float evaluateBezier(double t0, double v0, double t1, double v1, const float* c, double time) {
    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < kBezierIterations; ++i) {
        double mid = 0.5 * (lo + hi);
        if (bezierPoint(t0, c[0], c[2], t1, mid) < time) lo = mid;
        else hi = mid;
    }
    return static_cast<float>(bezierPoint(v0, c[1], c[3], v1, 0.5 * (lo + hi)));
}

} // namespace

bool CurveTimeline::evaluate(float time, float* out) const {
    if (times.empty() || time < times.front()) return false;
    // Last key whose time is <= time.
    size_t key = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
    const float* v0 = &values[key * channels];
    if (key + 1 >= times.size() || curves[key] == CurveType::Stepped) {
        std::copy(v0, v0 + channels, out);
        return true;
    }
    const float* v1 = v0 + channels;
    const float t0 = times[key], t1 = times[key + 1];
    if (curves[key] == CurveType::Linear) {
        float f = t1 > t0 ? (time - t0) / (t1 - t0) : 1.0f;
        for (int c = 0; c < channels; ++c) out[c] = v0[c] + (v1[c] - v0[c]) * f;
        return true;
    }
    const float* controls = &beziers[key * channels * 4];
    for (int c = 0; c < channels; ++c)
        out[c] = evaluateBezier(t0, v0[c], t1, v1[c], controls + c * 4, time);
    return true;
}

} // namespace eng
