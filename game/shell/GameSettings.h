#pragma once
// Deployment values of this build, read once from resources/settings.json: the product name (which
// prefixes every store key), the package name, store links and the cross-promotion server.
//   { "productName": "Zemlo", "packageName": "com.example.zemlo",
//     "storeLinks": { "google": "...", "apple": "...", "tapTapId": "..." },
//     "crossPromotion": { "baseUrl": "...", "appId": "..." },
//     "adverts": { "iosGameId": "...", "androidGameId": "..." } }
// productName and packageName are required; the rest may be absent (empty).
#include <cstdint>
#include <filesystem>
#include <string>

struct GameSettingsValues {
  std::string productName;
  std::string packageName;
  std::string googleAppLink;
  std::string appleAppLink;
  std::string tapTapAppId;  // this game's TapTap app id, when the scene leaves it 0
  std::string crossPromotionBaseUrl;
  std::string crossPromotionAppId;
  std::string advertIosGameId;  // the engine's video-ad service, until "absSetting" names others
  std::string advertAndroidGameId;
};

class GameSettings {
 public:
  // The settings are a few hundred bytes; anything past this is not a settings file.
  static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 20;
  // Reads the file once per process; later calls return the first result without reading again.
  // A missing or malformed file logs one error line naming the file and the problem, and gives false.
  static bool Load(const std::filesystem::path& file);
  // The shipped settings: settings.json under the resources root.
  static bool LoadDefault();
  static std::filesystem::path DefaultFile();
  // Parses settings text; false (and the error in `error`) when it is not valid.
  static bool Parse(const std::string& text, GameSettingsValues& out, std::string& error);
  // Installs values directly (tests, tools).
  static void Set(const GameSettingsValues& values);

  static bool loaded();
  static const GameSettingsValues& values();
  static const std::string& productName();
  // The product name followed by a fixed suffix: Key("_Moneys") -> "Zemlo_Moneys".
  static std::string Key(const std::string& suffix);
};
