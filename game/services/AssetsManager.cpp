/*
 * Loads game resources by path through the engine's resource system, making sure first that the
 * downloadable bundle folder is among its search roots. LoadObject and LoadText go through the
 * Load template, so the root check happens for them too. The two remembered paths let that check
 * end early while the data folder stays the same.
 */
#include "game/services/AssetsManager.h"

#include <algorithm>
#include <type_traits>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Font.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

// An empty path means there is no engine or no data folder yet, and callers take it as nothing to
// add.
std::filesystem::path AssetsManager::BundleRoot() {
  eng::Engine* e = eng::Engine::Current();
  if (e == nullptr || e->dataDir().empty()) return {};
  return e->dataDir() / "resources";
}

// The quick way out also asks whether the root is still registered, so a root dropped from
// Resources is added again on the next load.
void AssetsManager::EnsureBundleRoot() {
  // Asked on every load, many a frame: settled without building a path while nothing changed.
  if (eng::Engine* e = eng::Engine::Current();
      e != nullptr && !bundleRoot_.empty() && e->dataDir() == bundleDataDir_ && eng::Resources::HasRoot(bundleRoot_)) {
    return;
  }
  const std::filesystem::path root = BundleRoot();
  // Nothing is remembered here, so a later load tries again once a data folder exists.
  if (root.empty()) return;
  const auto roots = eng::Resources::roots();
  bundleDataDir_ = eng::Engine::Current()->dataDir();
  // The folder may already be a root, added elsewhere; it is then only remembered, not added
  // twice.
  if (std::find(roots.begin(), roots.end(), root) != roots.end()) {
    bundleRoot_ = root;
    return;
  }
  // Resources searches the shipped root first and added roots after it, which is the order we need.
  eng::Resources::AddRoot(root);
  bundleRoot_ = root;
}

template <class T>
std::shared_ptr<T> AssetsManager::Load(const std::string& path, bool getClone) {
  EnsureBundleRoot();
  std::shared_ptr<T> found = eng::Resources::Load<T>(path);
  if (!found || !getClone) return found;
  // Decided at compile time: a type that cannot be copied, and a prefab even if it can, comes back
  // as the shared resource although a clone was asked for.
  if constexpr (std::is_copy_constructible_v<T> && !std::is_same_v<T, eng::Prefab>) {
    auto copy = std::make_shared<T>(*found);
    return copy;
  } else {
    return found;
  }
}

// The template's body is visible only in this source file, so each type used elsewhere needs an
// instantiation here; a new type without one fails at link time.
template std::shared_ptr<eng::TextAsset> AssetsManager::Load<eng::TextAsset>(const std::string&, bool);
template std::shared_ptr<eng::AudioClip> AssetsManager::Load<eng::AudioClip>(const std::string&, bool);
template std::shared_ptr<eng::Sprite> AssetsManager::Load<eng::Sprite>(const std::string&, bool);
template std::shared_ptr<eng::Texture> AssetsManager::Load<eng::Texture>(const std::string&, bool);
template std::shared_ptr<eng::Font> AssetsManager::Load<eng::Font>(const std::string&, bool);
template std::shared_ptr<eng::Prefab> AssetsManager::Load<eng::Prefab>(const std::string&, bool);

eng::GameObject* AssetsManager::LoadObject(const std::string& path, bool getClone, eng::Transform* parent) {
  auto prefab = Load<eng::Prefab>(path, false);
  if (!prefab || prefab->root() == nullptr) return nullptr;
  // This is the prefab's own root, not a copy, so changes made to it alter the template itself.
  if (!getClone) return prefab->root();
  return eng::Instantiate(prefab->root(), parent);
}

std::string AssetsManager::LoadText(const std::string& path, const std::string& defaultValue) {
  auto text = Load<eng::TextAsset>(path, false);
  return text ? text->text() : defaultValue;
}

void AssetsManager::GC() { eng::Resources::ClearCache(); }
