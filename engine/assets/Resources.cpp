#include "engine/assets/Resources.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Font.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/PrefabIO.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/core/Compat.h"
#include "engine/core/FileRead.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/platform/Renderer.h"

namespace eng {

namespace {

// An image loaded in a batch, with the file it decodes from.
struct PendingImage {
  std::shared_ptr<Texture> texture;
  std::filesystem::path file;
};

// The images of a start-up, until its first frame has been drawn: those it draws decode just
// before it, the rest when something first draws them.
struct Waiting {
  std::vector<PendingImage> images;
  void Stop() { images.clear(); }
};

struct State {
  std::filesystem::path root = "resources";
  std::vector<std::filesystem::path> extra;
  std::map<std::pair<int, std::string>, std::shared_ptr<Asset>> cache;
  std::vector<std::string> loading;  // prefabs being loaded, to refuse a prefab that nests itself
  int batchDepth = 0;
  std::vector<PendingImage> toDecode;  // images of the open batch
  Waiting waiting;
  // Images decoded as they loaded, with the frame of their decoding, until they are looked at again.
  std::vector<std::pair<std::weak_ptr<Texture>, int>> decoded;
};

State& S() {
  static State s;
  static const bool registered = [] {
    RegisterProcessReset([] {
      S().cache.clear();
      S().extra.clear();
      S().loading.clear();
      S().batchDepth = 0;
      S().toDecode.clear();
      S().decoded.clear();
      S().waiting.Stop();
    });
    return true;
  }();
  (void)registered;
  return s;
}

// Order is priority within a root: with both a.png and a.jpg present, the PNG is taken.
const std::vector<const char*>& Extensions(AssetKind kind) {
  static const std::vector<const char*> prefab{".prefab.json"};
  static const std::vector<const char*> text{".txt", ".json", ".csv", ".bytes", ".md"};
  static const std::vector<const char*> image{".png", ".jpg", ".jpeg"};
  static const std::vector<const char*> audio{".ogg", ".wav"};
  static const std::vector<const char*> font{".otf", ".ttf"};
  switch (kind) {
    case AssetKind::Prefab: return prefab;
    case AssetKind::Text: return text;
    case AssetKind::Sprite:
    case AssetKind::Texture: return image;
    case AssetKind::AudioClip: return audio;
    case AssetKind::Font: return font;
  }
  return text;
}

// Far above what any shipped file of each kind weighs (the largest text is a level catalogue of tens of
// megabytes, the largest font a few), so only a wrong file meets them.
std::uint64_t MaxBytes(AssetKind kind) {
  switch (kind) {
    case AssetKind::Text:
      return Resources::kMaxTextBytes;
    case AssetKind::Prefab:
      return 16 * kMegabyte;
    case AssetKind::Sprite:
    case AssetKind::Texture:
    case AssetKind::AudioClip:
    case AssetKind::Font:
      return 64 * kMegabyte;
  }
  return Resources::kMaxTextBytes;
}

// A file the resources hold, read whole; one error line naming it when it cannot be.
template <class Buffer>
bool ReadResourceFile(const std::filesystem::path& file, std::uint64_t maxBytes, Buffer& out) {
  std::string error;
  if (ReadLocalFile(file, maxBytes, out, error)) return true;
  Log::Error("resource " + file.string() + ": " + error);
  return false;
}

// name.sprite.json beside name.png: pivot, nine-slice border, pixels per unit.
void ReadSpriteSettings(const std::filesystem::path& image, glm::vec2& pivot, glm::vec4& border, float& ppu) {
  auto settings = image;
  settings.replace_extension(".sprite.json");
  std::error_code ec;
  if (!std::filesystem::exists(settings, ec)) return;  // the defaults hold
  std::string text;
  if (!ReadResourceFile(settings, kMegabyte, text)) return;
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("sprite settings " + settings.string() + ": not a JSON object");
    return;
  }
  auto num = [](const nlohmann::json& v, float& out) {
    if (v.is_number()) out = v.get<float>();
  };
  if (j.contains("pixelsPerUnit")) num(j["pixelsPerUnit"], ppu);
  if (j.contains("pivot") && j["pivot"].is_array() && j["pivot"].size() == 2) {
    num(j["pivot"][0], pivot.x);
    num(j["pivot"][1], pivot.y);
  }
  if (j.contains("border") && j["border"].is_array() && j["border"].size() == 4)
    for (int i = 0; i < 4; ++i) num(j["border"][static_cast<size_t>(i)], border[i]);
}

std::shared_ptr<Asset> LoadFromFile(AssetKind kind, const std::string& path, const std::filesystem::path& file) {
  switch (kind) {
    case AssetKind::Texture: {
      auto tex = Texture::LoadFileDeferred(file);
      if (!tex || !tex->pixelsPending()) return tex;
      if (S().batchDepth > 0) {
        S().toDecode.push_back({tex, file});
        return tex;
      }
      std::string error;
      if (!tex->DecodeDeferred(error)) {
        Log::Error(error);
        return nullptr;
      }
      S().decoded.emplace_back(tex, Time::frameCount());
      return tex;
    }
    case AssetKind::Sprite: {
      auto tex = Resources::Load<Texture>(path);
      if (!tex) return nullptr;
      glm::vec2 pivot{0.5f, 0.5f};
      glm::vec4 border{0, 0, 0, 0};
      float ppu = 100.f;
      ReadSpriteSettings(file, pivot, border, ppu);
      return Sprite::Create(tex, Rect{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())},
                            pivot, ppu, border);
    }
    case AssetKind::AudioClip: {
      std::vector<std::uint8_t> bytes;
      if (!ReadResourceFile(file, MaxBytes(kind), bytes)) return nullptr;
      return std::make_shared<AudioClip>(std::move(bytes));
    }
    case AssetKind::Font: {
      std::vector<std::uint8_t> bytes;
      if (!ReadResourceFile(file, MaxBytes(kind), bytes)) return nullptr;
      return std::make_shared<Font>(std::move(bytes));
    }
    case AssetKind::Text: {
      std::string text;
      if (!ReadResourceFile(file, MaxBytes(kind), text)) return nullptr;
      return std::make_shared<TextAsset>(std::move(text));
    }
    case AssetKind::Prefab: {
      std::string text;
      if (!ReadResourceFile(file, MaxBytes(kind), text)) return nullptr;
      auto& loading = S().loading;
      for (const auto& p : loading)
        if (p == path) {
          Log::Error("prefab " + file.string() + ": nests itself");
          return nullptr;
        }
      loading.push_back(path);
      Resources::BeginDecodeBatch();
      auto root = ParsePrefab(text, file.string());
      Resources::EndDecodeBatch();
      loading.pop_back();
      if (!root) return nullptr;
      return std::make_shared<Prefab>(std::move(root));
    }
  }
  return nullptr;
}

}  // namespace

void Resources::SetRoot(const std::filesystem::path& root) {
  S().root = root;
  // Cached assets came from the old root, and the same path may now resolve to another file.
  S().cache.clear();
}

const std::filesystem::path& Resources::root() { return S().root; }

void Resources::AddRoot(const std::filesystem::path& root) {
  S().extra.push_back(root);
  S().cache.clear();
}

void Resources::ClearExtraRoots() {
  S().extra.clear();
  S().cache.clear();
}

std::vector<std::filesystem::path> Resources::roots() {
  std::vector<std::filesystem::path> all{S().root};
  all.insert(all.end(), S().extra.begin(), S().extra.end());
  return all;
}

bool Resources::HasRoot(const std::filesystem::path& root) {
  if (S().root == root) return true;
  return std::find(S().extra.begin(), S().extra.end(), root) != S().extra.end();
}

bool Resources::IsSafePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos || path.find(':') != std::string::npos)
    return false;
  size_t start = 0;
  // "car/car_2_1" passes, while "a//b" and "a/" fail on an empty part: the loop also runs when
  // start equals the length, which catches the trailing slash.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::filesystem::path> Resources::Locate(AssetKind kind, const std::string& path) {
  if (!IsSafePath(path)) return std::nullopt;
  // Roots go first, extensions second, so a .jpg in an earlier root beats a .png in a later one.
  // The extension is appended to the whole name, which keeps any dots in it: v1.2 becomes
  // v1.2.png.
  for (const auto& r : roots()) {
    for (const char* ext : Extensions(kind)) {
      std::filesystem::path f = r / (path + ext);
      std::error_code ec;
      if (std::filesystem::is_regular_file(f, ec)) return f;
    }
  }
  return std::nullopt;
}

bool Resources::ReadFile(const std::filesystem::path& file, std::string& out) {
  std::string error;
  return ReadLocalFile(file, kMaxTextBytes, out, error);
}

void Resources::ClearCache() { S().cache.clear(); }

namespace {
struct Later {
  std::function<bool(AssetKind, const std::string&)> fetch;
  int arrivals = 0;
};
Later& L() {
  static Later later;
  return later;
}
}  // namespace

void Resources::SetFetchLater(std::function<bool(AssetKind, const std::string&)> fetch) { L().fetch = std::move(fetch); }
bool Resources::FetchLater(AssetKind kind, const std::string& path) {
  return L().fetch && IsSafePath(path) && L().fetch(kind, path);
}
void Resources::FilesArrived() { ++L().arrivals; }
int Resources::arrivals() { return L().arrivals; }

void Resources::BeginDecodeBatch() { ++S().batchDepth; }

namespace {

// An image this large (linear filter) in a batch decodes as it is first drawn, not with the batch.
constexpr std::size_t kLargeImageBytes = std::size_t{1} << 20;

// Decodes the pending pixels of a few images side by side; each is then counted as decoded at this
// frame, for ReleaseUndrawnPixels.
void DecodeSideBySide(std::vector<std::shared_ptr<Texture>> batch) {
  State& st = S();
  // The screens out of sight give up their textures before the new ones arrive.
  if (!batch.empty())
    if (Renderer* r = CurrentRenderer()) r->MakeRoomForNewTextures();
  std::vector<std::string> errors(batch.size());
  // The first image decodes here, before any helper starts, so the image library sets itself up
  // on this thread alone.
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < batch.size(); i = next++)
      if (!batch[i]->DecodeDeferred(errors[i]) && errors[i].empty()) errors[i] = "image: could not decode";
  };
  // Decoding is most of a screen's load; a few threads pay once there are a few images.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t helpers =
      !kThreads || batch.size() < 4 ? 0 : std::min<std::size_t>({cores, 4, batch.size()}) - 1;
  if (!batch.empty() && !batch[next++]->DecodeDeferred(errors[0]) && errors[0].empty())
    errors[0] = "image: could not decode";
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
  for (auto& t : threads) t.join();
  for (const std::string& e : errors)
    if (!e.empty()) Log::Error(e);
  for (const auto& t : batch) st.decoded.emplace_back(t, Time::frameCount());
}

std::vector<std::shared_ptr<Texture>> TexturesOf(std::vector<PendingImage> images) {
  std::vector<std::shared_ptr<Texture>> out;
  out.reserve(images.size());
  for (auto& image : images) out.push_back(std::move(image.texture));
  return out;
}

bool IsLargeImage(const Texture& t) {
  return t.linearFilter &&
         static_cast<std::size_t>(t.width()) * static_cast<std::size_t>(t.height()) * 4 >= kLargeImageBytes;
}

}  // namespace

void Resources::EndDecodeBatch() {
  State& st = S();
  if (st.batchDepth <= 0 || --st.batchDepth > 0) return;
  std::vector<PendingImage> batch = std::move(st.toDecode);
  st.toDecode.clear();
  // A large image decodes when it is first drawn: a background drawn scaled straight at the size
  // drawn, never whole, and an effect shown later (the win's rays) not before it is shown.
  std::vector<std::shared_ptr<Texture>> now = TexturesOf(std::move(batch));
  std::erase_if(now, [](const std::shared_ptr<Texture>& t) { return IsLargeImage(*t); });
  DecodeSideBySide(std::move(now));
}

void Resources::EndDecodeBatchWhenShown() {
  State& st = S();
  if (st.batchDepth <= 0 || --st.batchDepth > 0) return;
  std::vector<PendingImage> batch = std::move(st.toDecode);
  st.toDecode.clear();
  st.waiting.Stop();
  st.waiting.images = std::move(batch);
}

bool Resources::ImagesWaiting() { return !S().waiting.images.empty(); }

void Resources::DecodeShown(const std::vector<const Texture*>& shown) {
  Waiting& w = S().waiting;
  std::vector<std::shared_ptr<Texture>> now;
  for (const PendingImage& image : w.images)
    if (image.texture->pixelsPending() && std::find(shown.begin(), shown.end(), image.texture.get()) != shown.end())
      now.push_back(image.texture);
  if (now.empty()) return;
  std::erase_if(w.images, [&](const PendingImage& image) {
    return std::find(now.begin(), now.end(), image.texture) != now.end();
  });
  // A large image is left to the draw, which decodes it straight at the size drawn when it is drawn
  // scaled (a background) instead of holding it whole first.
  std::erase_if(now, [](const std::shared_ptr<Texture>& t) { return IsLargeImage(*t); });
  DecodeSideBySide(std::move(now));
}

void Resources::DecodeRestLater() {
  // The images the first frames did not draw decode when something first draws them, as any image
  // does: decoded ahead, they would hold pixels no screen shows (a hidden screen's background is
  // megabytes), and the frames would take their pixels while the player is at the menu.
  S().waiting.images.clear();
}

void Resources::ReleaseUndrawnPixels(int frames) {
  const int now = Time::frameCount();
  // With frames at 60, an image decoded at frame 100 stays listed through frame 159 and is handled
  // by the first call from 160 on. Its entry then goes, so later calls do not release it again.
  // The weak pointer keeps this list from holding a dropped texture alive.
  std::erase_if(S().decoded, [&](const std::pair<std::weak_ptr<Texture>, int>& entry) {
    std::shared_ptr<Texture> t = entry.first.lock();
    if (!t) return true;
    if (entry.second + frames > now) return false;
    // Drawn by now, its pixels went to the renderer; still here, nothing wanted them.
    t->ReleasePixels();
    return true;
  });
}

std::shared_ptr<Asset> Resources::LoadKind(AssetKind kind, const std::string& path) {
  auto key = std::make_pair(static_cast<int>(kind), path);
  auto& cache = S().cache;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto file = Locate(kind, path);
  if (!file) return nullptr;
  auto asset = LoadFromFile(kind, path, *file);
  // Failures are not cached, so a file that appears later is found by the next call.
  if (asset) {
    asset->SetPath(path);
    cache[key] = asset;
  }
  return asset;
}

// The unchecked cast relies on LoadFromFile building the class that matches the kind, so the two
// must be kept in step.
template <>
std::shared_ptr<Sprite> Resources::Load<Sprite>(const std::string& path) {
  return std::static_pointer_cast<Sprite>(LoadKind(AssetKind::Sprite, path));
}
template <>
std::shared_ptr<Texture> Resources::Load<Texture>(const std::string& path) {
  return std::static_pointer_cast<Texture>(LoadKind(AssetKind::Texture, path));
}
template <>
std::shared_ptr<AudioClip> Resources::Load<AudioClip>(const std::string& path) {
  return std::static_pointer_cast<AudioClip>(LoadKind(AssetKind::AudioClip, path));
}
template <>
std::shared_ptr<Font> Resources::Load<Font>(const std::string& path) {
  return std::static_pointer_cast<Font>(LoadKind(AssetKind::Font, path));
}
template <>
std::shared_ptr<TextAsset> Resources::Load<TextAsset>(const std::string& path) {
  return std::static_pointer_cast<TextAsset>(LoadKind(AssetKind::Text, path));
}
template <>
std::shared_ptr<Prefab> Resources::Load<Prefab>(const std::string& path) {
  return std::static_pointer_cast<Prefab>(LoadKind(AssetKind::Prefab, path));
}

}  // namespace eng
