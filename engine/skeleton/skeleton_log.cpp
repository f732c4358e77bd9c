#include "engine/skeleton/skeleton_log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace eng {

void skeletonWarn(const char* fmt, ...) {
    // Formatted first and written with one call, so lines from a loading worker and
    // the main thread never interleave.
    std::va_list args;
    va_start(args, fmt);
    std::va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line = "[skeleton] warning: ";
    if (length > 0) {
        const size_t prefix = line.size();
        line.resize(prefix + static_cast<size_t>(length) + 1);
        std::vsnprintf(line.data() + prefix, static_cast<size_t>(length) + 1, fmt, args);
        line.resize(prefix + static_cast<size_t>(length));
    }
    va_end(args);
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

} // namespace eng
