// Warnings of the drawing layer: one line on stderr, prefixed so they are easy to grep.
#pragma once

namespace eng {

// printf-style; appends the newline.
void renderWarn(const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

} // namespace eng
