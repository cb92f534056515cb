#pragma once
// One run of the game as the command line asks: a developer command, or a windowed or headless
// session with optional script, recording, screenshot and state dump. Returns the exit code:
// 0 done, 1 the game could not start or a script step failed, 2 a bad script.
#include <filesystem>

#include "app/Options.h"

int RunApp(const AppOptions& options);

// The data folder when --data-dir is not given: $XDG_DATA_HOME/zemlo, else ~/.local/share/zemlo.
std::filesystem::path DefaultDataDir();
