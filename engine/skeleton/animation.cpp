#include "engine/skeleton/animation.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr int kBezierMaxIterations = 30;  // Newton steps, falling back to bisection
constexpr double kBezierTolerance = 1e-7; // of the segment's length in time

double bezierPoint(double p0, double p1, double p2, double p3, double s) {
    double u = 1.0 - s;
    return u * u * u * p0 + 3.0 * u * u * s * p1 + 3.0 * u * s * s * p2 + s * s * s * p3;
}

double bezierSlope(double p0, double p1, double p2, double p3, double s) {
    double u = 1.0 - s;
    return 3.0 * (u * u * (p1 - p0) + 2.0 * u * s * (p2 - p1) + s * s * (p3 - p2));
}

// Solves the curve's time polynomial for its parameter, then evaluates the value
// polynomial there. An exact solve is used rather than the editor's sampled
// approximation: it is within a hair of it and needs no per-curve tables.
// Newton usually converges in a few steps; the bracket keeps it safe on flat spots.
float evaluateBezier(double t0, double v0, double t1, double v1, const float* c, double time) {
    const double span = t1 - t0;
    double lo = 0.0, hi = 1.0, s = span > 0 ? (time - t0) / span : 1.0;
    for (int i = 0; i < kBezierMaxIterations; ++i) {
        double err = bezierPoint(t0, c[0], c[2], t1, s) - time;
        if (std::abs(err) <= kBezierTolerance * span) break;
        if (err < 0) lo = s;
        else hi = s;
        double slope = bezierSlope(t0, c[0], c[2], t1, s);
        double next = slope > 0 ? s - err / slope : -1.0;
        s = (next > lo && next < hi) ? next : 0.5 * (lo + hi);
    }
    return static_cast<float>(bezierPoint(v0, c[1], c[3], v1, s));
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
