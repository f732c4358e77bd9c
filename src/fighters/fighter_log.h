// One warning line on stderr for fighters that cannot be set up from their data.
#pragma once

#include <string>

void fighterWarn(const std::string& message);
