#pragma once
// What the screens give the app's script player: "show-window NAME" opens the window of that class
// name as the game would, for the screens no tap reaches on cue (the about screen, which no flow
// opens, and the rating prompt, which a dice roll opens). Known: Zemlo_AboutUsWindow, StarUI,
// Zemlo_MoreWindow. False, with an error line, for any other name.
#include <string>

bool ZemloShowWindow(const std::string& name);
