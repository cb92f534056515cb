#pragma once
// Marks the movable content of a window: transitions slide the object that carries it.
#include "engine/core/Component.h"

class KelPanel : public eng::Component {};
