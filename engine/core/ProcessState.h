#pragma once
// Every singleton and static flag of the game registers how to reset itself here, so that one call
// gives a test (or a restart) a fresh process state.
#include <functional>

namespace eng {

void RegisterProcessReset(std::function<void()> reset);
// Resets every registered singleton, the log subscribers, layers, random seed and resources caches.
void ResetProcessState();

}  // namespace eng
