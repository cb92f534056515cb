#pragma once
// What `zemlo --version` prints: "zemlo VERSION", and "(commit HASH)" when built from a git checkout.
#include <string>

std::string VersionText();
