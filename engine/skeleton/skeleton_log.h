// Warnings of the skeleton runtime: one line on stderr, prefixed so they are easy to
// grep. Safe from any thread (one write per line).
#pragma once

namespace eng {

// printf-style; appends the newline.
void skeletonWarn(const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

} // namespace eng
