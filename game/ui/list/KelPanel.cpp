/*
 * Registers the marker component, which adds no fields or behaviour to its base.
 */
#include "game/ui/list/KelPanel.h"

#include "engine/core/ComponentRegistry.h"

ENG_REGISTER_COMPONENT(KelPanel)
