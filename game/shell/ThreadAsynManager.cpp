/*
 * Registers the component with the engine; the class is defined wholly in its header.
 */
#include "game/shell/ThreadAsynManager.h"

#include "engine/core/ComponentRegistry.h"

ENG_REGISTER_COMPONENT(ThreadAsynManager)
