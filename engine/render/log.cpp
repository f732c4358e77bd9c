#include "engine/render/log.h"

#include <cstdarg>
#include <cstdio>

namespace eng {

void renderWarn(const char* fmt, ...) {
    std::va_list args;
    va_start(args, fmt);
    std::fputs("[render] warning: ", stderr);
    std::vfprintf(stderr, fmt, args);
    std::fputc('\n', stderr);
    va_end(args);
}

} // namespace eng
