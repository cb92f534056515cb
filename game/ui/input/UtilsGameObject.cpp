/*
 * Wraps calls on scene objects in the Live check, which turns away null and destroyed objects
 * alike before anything on them is touched. The component overload of SetActive checks the
 * component, then goes through the object overload, which checks the object in turn.
 */
#include "game/ui/input/UtilsGameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace {
bool Live(const eng::Object* o) { return o != nullptr && !o->destroyed(); }
}  // namespace

eng::GameObject* UtilsGameObject::Clone(eng::GameObject* go, bool sameParent) {
  if (!Live(go)) return nullptr;
  eng::Transform* parent = sameParent ? go->transform()->parent() : nullptr;
  return eng::Instantiate(go, parent, false);
}

void UtilsGameObject::SetEnabled(eng::Component* wid, bool flag) {
  if (Live(wid)) wid->SetEnabled(flag);
}

void UtilsGameObject::SetActive(eng::GameObject* go, bool isActive) {
  if (Live(go)) go->SetActive(isActive);
}

void UtilsGameObject::SetActive(eng::Component* com, bool isActive) {
  if (Live(com)) SetActive(com->gameObject(), isActive);
}

void UtilsGameObject::SetParent(eng::GameObject* go, eng::GameObject* parent, bool isSameLayer) {
  if (!Live(go) || !Live(parent)) return;
  eng::Transform* t = go->transform();
  // Scale and position are read before the move and written back after it, so they hold whatever
  // SetParent does to them.
  const glm::vec3 scale = t->localScale();
  const glm::vec3 pos = t->localPosition();
  t->SetParent(parent->transform(), false);
  t->SetLocalScale(scale);
  t->SetLocalPosition(pos);
  if (isSameLayer) go->SetLayer(parent->layer());
}

std::string UtilsGameObject::GetScenePath(eng::GameObject* go) {
  if (!Live(go)) return "";
  std::string path = go->name();
  // Walks up and puts each parent's name in front: for C under B under the root A the path grows
  // from "C" to "B/C" to "A/B/C".
  for (eng::GameObject* p = go->parent(); p != nullptr; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

void UtilsGameObject::SetPosition(eng::GameObject* go, const glm::vec3& pos, bool isLocal) {
  if (!Live(go)) return;
  if (isLocal) go->transform()->SetLocalPosition(pos);
  else go->transform()->SetPosition(pos);
}
