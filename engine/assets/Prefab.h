#pragma once
// A loaded prefab: an inactive template tree outside the scene, whose components never run.
// Instantiate(prefab->root()) makes live objects from it.
#include <memory>

#include "engine/core/Asset.h"

namespace eng {

class GameObject;

class Prefab : public Asset {
 public:
  explicit Prefab(std::unique_ptr<GameObject> root);
  ~Prefab() override;
  AssetKind kind() const override { return AssetKind::Prefab; }
  GameObject* root() const { return root_.get(); }

 private:
  std::unique_ptr<GameObject> root_;
};

}  // namespace eng
