#include "fighters/fighter_log.h"
#include "app/warning.h"

#include <cstdio>

void fighterWarn(const std::string& message) { warn("", "", "fighter: " + message); }
