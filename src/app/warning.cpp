#include "app/warning.h"

#include <cstdio>

std::string formatWarning(std::string_view file, std::string_view key, std::string_view what) {
    std::string line = "kunoichi: ";
    if (!file.empty()) (line += file) += ": ";
    if (!key.empty()) (line += key) += ": ";
    line += what;
    return line;
}

void warn(std::string_view file, std::string_view key, std::string_view what) {
    // One write per line, so lines from two threads do not interleave.
    const std::string line = formatWarning(file, key, what) + "\n";
    std::fputs(line.c_str(), stderr);
}
