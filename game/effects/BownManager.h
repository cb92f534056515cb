#pragma once
// Pooled explosion effects by numeric id. The template of effect id is the resource "Bowns/bown<id>";
// copies are pooled under "bown<id>", handed out under `parent` and taken back one at a time or all
// at once.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/shell/SingerObject.h"

namespace eng {
class GameObject;
}
class BownEffect;

class BownManager : public SingerObject<BownManager> {
 public:
  std::string path = "Bowns/bown";
  std::vector<int> ids;
  eng::Ref<eng::Transform> parent;
  int effDepth = 0;  // kept for effects that sort themselves; not applied here

  void Init(eng::Transform* parent, int effDepth);
  // One effect of id placed at pos (local to parent when isLocal, else world), or null with the
  // error line "没有对应ID的爆炸效果" when id has no template and nothing is pooled.
  eng::GameObject* GetBown(int id, const glm::vec3& pos, bool isLocal);
  void ReturnPool(BownEffect* ef);
  // Every handed-out effect of every id requested so far goes back to its pool.
  void ReturnEffectsToPool();

  static std::string PoolKey(int id) { return "bown" + std::to_string(id); }
};
