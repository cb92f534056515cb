#pragma once
// What the screens give the app's script player: "show-window NAME" opens the window of that class
// name as the game would, for the screens no tap reaches on cue (the about screen, which no flow
// opens, and the rating prompt, which a dice roll opens). Known: Zemlo_AboutUsWindow, StarUI,
// Zemlo_MoreWindow, Zemlo_EditorWindow. False, with an error line, for any other name.
#include <string>

bool ZemloShowWindow(const std::string& name);
// A level's share code to open in play once the menu is up (a start-up argument, or the page's
// link "#level=CODE"); a bad code is told as a toast over the menu, with its reason.
void ZemloOpenLevelAtStart(const std::string& code);
