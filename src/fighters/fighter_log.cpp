#include "fighters/fighter_log.h"

#include <cstdio>

void fighterWarn(const std::string& message) { std::fprintf(stderr, "fighter: %s\n", message.c_str()); }
