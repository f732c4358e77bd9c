// warn: the one way the game says what went wrong when no dialog is there to say it:
// one line on stderr, "kunoichi: <file>: <key>: <what>", with the file and the key
// (the element or field of it) left out when empty. Bad content names where it is;
// the caller then falls back or stops as its contract says. Any thread.
#pragma once

#include <string>
#include <string_view>

void warn(std::string_view file, std::string_view key, std::string_view what);
// The line warn prints (without its line end); for tests.
std::string formatWarning(std::string_view file, std::string_view key, std::string_view what);
