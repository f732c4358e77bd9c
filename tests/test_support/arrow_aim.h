// Where a guiding arrow points on the screen. An arrow's head holds more of its picture
// than its tail, so the centre of the picture's opaque mass lies off the middle of its
// box towards the head; the node's transform carries both points to the scene.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/file_utils.h"
#include "engine/render/image_file.h"
#include "engine/scene/node.h"

namespace test_support {

// The box of `node` in the scene's (design) space.
inline eng::Rect boxOnScreen(const eng::Node& node) {
    const eng::Rect box = node.getBoundingBox();
    const eng::Node* parent = node.getParent();
    if (!parent) return box;
    const eng::Vec2 a = parent->convertToWorldSpace({box.getMinX(), box.getMinY()});
    const eng::Vec2 b = parent->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// Success when the arrow node, drawn with the picture file `picture`, points at the
// scene box `target`: the line from the middle of the arrow on along its pointing
// direction passes through the box.
inline ::testing::AssertionResult pointsAt(const eng::Node& arrow, const std::string& picture, const eng::Rect& target) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;
    if (!eng::loadRGBAFromFile(eng::FileUtils::getInstance().fullPathFor(picture), &w, &h, &rgba, &error))
        return ::testing::AssertionFailure() << error;
    double mass = 0, mx = 0, my = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double a = rgba[static_cast<std::size_t>((y * w + x) * 4 + 3)] / 255.0;
            mass += a, mx += a * (x + 0.5), my += a * (h - y - 0.5); // node space is y-up
        }
    if (mass <= 0) return ::testing::AssertionFailure() << picture << " is empty";
    const eng::Size size = arrow.getContentSize();
    const double sx = size.width / w, sy = size.height / h;
    const eng::Vec2 middle = arrow.convertToWorldSpace({size.width / 2, size.height / 2});
    const eng::Vec2 head =
        arrow.convertToWorldSpace({static_cast<float>(mx / mass * sx), static_cast<float>(my / mass * sy)});
    const double dx = head.x - middle.x, dy = head.y - middle.y;
    if (std::hypot(dx, dy) < 0.5) return ::testing::AssertionFailure() << picture << " has no heavier end to point with";
    // Where the line from the middle enters and leaves the box (slab by slab); it
    // points at the box when it leaves it ahead of the middle and enters before it leaves.
    double enter = -1e30, leave = 1e30;
    const double from[2] = {middle.x, middle.y}, along[2] = {dx, dy};
    const double lo[2] = {target.getMinX(), target.getMinY()}, hi[2] = {target.getMaxX(), target.getMaxY()};
    for (int k = 0; k < 2; ++k) {
        if (std::fabs(along[k]) < 1e-9) {
            if (from[k] < lo[k] || from[k] > hi[k]) enter = 1e30;
            continue;
        }
        const double t0 = (lo[k] - from[k]) / along[k], t1 = (hi[k] - from[k]) / along[k];
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
    }
    if (leave >= 0 && enter <= leave) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the arrow at (" << middle.x << ", " << middle.y << ") points towards (" << dx
                                         << ", " << dy << "), past the box (" << target.getMinX() << ", "
                                         << target.getMinY() << ")-(" << target.getMaxX() << ", " << target.getMaxY()
                                         << ")";
}

} // namespace test_support
