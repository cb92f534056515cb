/*
 * Registers the waiting window so that its class is known to the component registry.
 */
#include "game/ui/window/WaitingWindow.h"

#include "engine/core/ComponentRegistry.h"

ENG_REGISTER_COMPONENT(WaitingWindow)
