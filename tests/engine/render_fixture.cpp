#include "render_fixture.h"

#include <vector>

#include "engine/render/image_file.h"

namespace rendertest {

bool writePng(const std::string& path, int w, int h, const std::function<eng::Color4B(int, int)>& colorAt) {
    std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            eng::Color4B c = colorAt(x, y);
            std::uint8_t* p = px.data() + (static_cast<size_t>(y) * w + x) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return eng::saveRGBAToPNG(path, w, h, px.data());
}

} // namespace rendertest
