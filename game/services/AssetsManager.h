#pragma once
// The one entry point through which the game loads its resources by path: the shipped resources
// first, then the downloadable bundle, a folder of loose files at <data folder>/resources/ laid out
// like the shipped ones (a/b/c is looked up as <data>/resources/a/b/c.<ext>).
#include <filesystem>
#include <memory>
#include <string>

#include "game/shell/SingerObject.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class AssetsManager : public SingerObject<AssetsManager> {
 public:
  // T is eng::TextAsset, eng::AudioClip, eng::Sprite, eng::Texture, eng::Font or eng::Prefab. With
  // getClone a fresh copy of the resource is returned (not for prefabs: use LoadObject).
  template <class T>
  std::shared_ptr<T> Load(const std::string& path, bool getClone = false);
  // A prefab by path: its template when getClone is false, else a live copy under parent.
  eng::GameObject* LoadObject(const std::string& path, bool getClone, eng::Transform* parent = nullptr);
  // The text of the text resource at path, or defaultValue when there is none.
  std::string LoadText(const std::string& path, const std::string& defaultValue);
  // Lets go of cached resources that nothing else holds.
  void GC();

  // <data folder>/resources of the running engine (empty without one).
  static std::filesystem::path BundleRoot();

 private:
  // Adds the bundle folder as a resources root behind the shipped one, once per data folder.
  void EnsureBundleRoot();
  std::filesystem::path bundleRoot_;
  std::filesystem::path bundleDataDir_;  // the data folder bundleRoot_ was made from
};
