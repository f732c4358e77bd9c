#include "engine/scene/backend.h"

#include <cstdio>

namespace eng {

bool Backend::openUrl(const std::string& url) {
    std::fprintf(stderr, "no browser in this run; the link is %s\n", url.c_str());
    return true;
}

} // namespace eng
