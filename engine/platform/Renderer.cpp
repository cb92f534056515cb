/*
 * Keeps the current renderer as a process-wide pointer it does not own; a process reset makes it
 * null again.
 */
#include "engine/platform/Renderer.h"

#include "engine/core/ProcessState.h"

namespace eng {

namespace {
Renderer* g_renderer = nullptr;
[[maybe_unused]] const bool registeredReset = (RegisterProcessReset([] { g_renderer = nullptr; }), true);
}  // namespace

Renderer* CurrentRenderer() { return g_renderer; }
void SetCurrentRenderer(Renderer* renderer) { g_renderer = renderer; }

}  // namespace eng
