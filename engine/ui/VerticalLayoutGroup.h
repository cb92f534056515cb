#pragma once
// VerticalLayoutGroup shares its implementation with the other one-axis group.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
