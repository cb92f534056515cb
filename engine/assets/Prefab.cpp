/*
 * Holds the template tree where GameObject is complete, so unique_ptr can delete it.
 */
#include "engine/assets/Prefab.h"

#include "engine/core/GameObject.h"

namespace eng {

Prefab::Prefab(std::unique_ptr<GameObject> root) : root_(std::move(root)) {}
Prefab::~Prefab() = default;

}  // namespace eng
