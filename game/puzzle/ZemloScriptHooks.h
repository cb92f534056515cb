#pragma once
// What the puzzle gives the app's script player and state dump.
//   ZemloDragCarPath        the pointer path of "drag-car INDEX CELLX CELLY": from the centre of the
//                           car's anchor cell where it stands now to the centre of the target cell,
//                           in the engine's screen pixels (origin bottom-left). The car is the one of
//                           level record INDEX among the cars on show. None, with an error line,
//                           when there is no such car or it is not on a board.
//   ZemloRegisterStateDump  the puzzle's keys of the dump's "game" object for this game: "level"
//                           (index of the loaded level, -1 when none), "side", "status" (the
//                           game's status name), "moves", "won" and "cars" (per level record, in
//                           record order: index, size, id, dir and the cell it stands on, x from
//                           the left and y from the top; a car without a template is absent).
//                           The puzzle screen calls it for its game.
//   ZemloPlayAction         "play undo" and "play redo" on the game of the last dump registration,
//                           as the undo button does (redo has no button); false when refused.
#include <optional>
#include <string>

#include "engine/platform/ScriptPlayer.h"

class ZemloGame;

std::optional<eng::ScriptPlayer::DragPath> ZemloDragCarPath(int index, int cellX, int cellY);
void ZemloRegisterStateDump(ZemloGame* game);
bool ZemloPlayAction(const std::string& action);
// The progress keys of the state dump ("stars"); the start-up registers them after the progress.
void ZemloRegisterProgressDump();
// The daily puzzle's key of the state dump ("daily": today's date, its board's index in the pool and
// par, the pool's size, the streak as it stands today and whether today is solved).
void ZemloRegisterDailyDump();
