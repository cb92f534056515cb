#pragma once
// The live objects: an ordered list of root objects. Objects outside a scene (templates) never run.
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;

class Scene {
 public:
  Scene();
  ~Scene();
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }
  GameObject* Find(const std::string& name, bool includeInactive) const;
  // Destroys every root not marked to survive scene changes.
  void Unload();

 private:
  friend class GameObject;
  friend class Transform;
  friend class Engine;
  friend GameObject* Instantiate(const GameObject*, class Transform*, bool);
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace eng
