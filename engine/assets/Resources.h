#pragma once
// Game data by path under the resources root: Resources::Load<Sprite>("car/car_2_1") finds
// resources/car/car_2_1.png (and its .sprite.json). Extensions by type:
//   Prefab .prefab.json   TextAsset .txt .json .csv .bytes .md   Sprite/Texture .png .jpg
//   AudioClip .ogg .wav   Font .otf .ttf
// Roots are searched in order (the shipped resources, then any added roots such as a downloaded
// bundle). Loaded assets are cached by path; a missing path gives null and logs nothing.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace eng {

class Sprite;
class Texture;
class AudioClip;
class Font;
class TextAsset;
class Prefab;

class Resources {
 public:
  static void SetRoot(const std::filesystem::path& root);
  static const std::filesystem::path& root();
  static void AddRoot(const std::filesystem::path& root);
  static void ClearExtraRoots();
  static std::vector<std::filesystem::path> roots();
  // Whether `root` is one of them, without copying them.
  static bool HasRoot(const std::filesystem::path& root);

  template <class T>
  static std::shared_ptr<T> Load(const std::string& path);

  static std::shared_ptr<Asset> LoadKind(AssetKind kind, const std::string& path);
  // The file a path resolves to for a kind, if any.
  static std::optional<std::filesystem::path> Locate(AssetKind kind, const std::string& path);
  // A text resource may weigh this much at most (a level catalogue is the largest).
  static constexpr std::uint64_t kMaxTextBytes = std::uint64_t{256} << 20;
  // Reads a whole text file of at most kMaxTextBytes; false when it cannot be read.
  static bool ReadFile(const std::filesystem::path& file, std::string& out);
  static void ClearCache();

  // Images loaded between these two calls are read only as far as their size; the outermost end
  // decodes them all at once, spread over a few threads. A prefab's load is one such batch, so a
  // screen's images decode side by side; a large one (1 MB of pixels, linear filter) waits until
  // it is first drawn, so a background drawn scaled is decoded straight at the size drawn. Outside
  // a batch an image decodes as it loads.
  static void BeginDecodeBatch();
  static void EndDecodeBatch();
  // Ends a batch as EndDecodeBatch does, but its images wait: those a frame is about to draw decode
  // just before it (DecodeShown), side by side, and the rest wait no more once a frame has been
  // drawn (DecodeRestLater): each decodes when something first draws it, as any image. A start-up's
  // batch, so the first frame waits only for its own images, and a screen not yet shown holds no
  // pixels.
  static void EndDecodeBatchWhenShown();
  static bool ImagesWaiting();
  static void DecodeShown(const std::vector<const Texture*>& shown);
  static void DecodeRestLater();
  // Gives up the pixels of images decoded as they loaded at least this many frames ago that nothing
  // has drawn or read since (a hidden screen's, an animation's frames behind another screen); they
  // decode again from their files when wanted. The renderer calls it now and then.
  static void ReleaseUndrawnPixels(int frames);

  // A path is a relative, forward-slash name without "..": anything else is refused.
  static bool IsSafePath(const std::string& path);

  // Files that come later. A host that keeps some seldom-used files elsewhere (a page fetches its
  // large fonts for outside text only when a text first needs them) is asked for a path no root
  // holds; FetchLater is true when that file is on its way. When files arrive the host calls
  // FilesArrived, and whatever found nothing may look again once arrivals() has changed.
  static void SetFetchLater(std::function<bool(AssetKind kind, const std::string& path)> fetch);
  static bool FetchLater(AssetKind kind, const std::string& path);
  static void FilesArrived();
  static int arrivals();
};

template <> std::shared_ptr<Sprite> Resources::Load<Sprite>(const std::string& path);
template <> std::shared_ptr<Texture> Resources::Load<Texture>(const std::string& path);
template <> std::shared_ptr<AudioClip> Resources::Load<AudioClip>(const std::string& path);
template <> std::shared_ptr<Font> Resources::Load<Font>(const std::string& path);
template <> std::shared_ptr<TextAsset> Resources::Load<TextAsset>(const std::string& path);
template <> std::shared_ptr<Prefab> Resources::Load<Prefab>(const std::string& path);

}  // namespace eng
