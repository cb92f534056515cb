/*
 * Turns the settings JSON into one GameSettingsValues held for the whole process. Load passes the
 * file's text to Parse, which checks it field by field with ReadString and ReadSection, and the
 * accessors read the stored result. They do not check that a load succeeded, so Load or Set has to
 * come first: until then each string is empty.
 */
#include "game/shell/GameSettings.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace {

struct State {
  // True with ok false records a failed load, which is remembered just like a good one.
  bool attempted = false;
  bool ok = false;
  GameSettingsValues values;
};

State& S() {
  static State s;
  // This initializer runs once, so the reset is registered once. Assigning a new State clears
  // attempted too, which lets the next Load read the file again.
  static const bool registered = [] {
    eng::RegisterProcessReset([] { S() = State{}; });
    return true;
  }();
  (void)registered;
  return s;
}

// Returns false only with error filled in. An absent or null optional field succeeds and leaves
// out as it was, but a value of another type, such as 5, fails even when the field is optional.
bool ReadString(const nlohmann::json& obj, const char* name, std::string& out, bool required, std::string& error) {
  auto it = obj.find(name);
  if (it == obj.end() || it->is_null()) {
    if (required) error = std::string("\"") + name + "\" is missing";
    return !required;
  }
  if (!it->is_string()) {
    error = std::string("\"") + name + "\" is not a string";
    return false;
  }
  out = it->get<std::string>();
  if (required && out.empty()) {
    error = std::string("\"") + name + "\" is empty";
    return false;
  }
  return true;
}

// An absent or null section succeeds with out null, so callers test the pointer before reading
// fields. Otherwise out points into root and is valid only while root lives.
bool ReadSection(const nlohmann::json& root, const char* name, const nlohmann::json*& out, std::string& error) {
  out = nullptr;
  auto it = root.find(name);
  if (it == root.end() || it->is_null()) return true;
  if (!it->is_object()) {
    error = std::string("\"") + name + "\" is not an object";
    return false;
  }
  out = &*it;
  return true;
}

}  // namespace

bool GameSettings::Parse(const std::string& text, GameSettingsValues& out, std::string& error) {
  // The false argument turns exceptions off: malformed text comes back as a discarded value,
  // tested next.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!root.is_object()) {
    error = "not a JSON object";
    return false;
  }
  // Filled apart from out, so a failure halfway leaves the caller's values untouched.
  GameSettingsValues v;
  if (!ReadString(root, "productName", v.productName, true, error)) return false;
  if (!ReadString(root, "packageName", v.packageName, true, error)) return false;
  const nlohmann::json* links = nullptr;
  if (!ReadSection(root, "storeLinks", links, error)) return false;
  if (links) {
    if (!ReadString(*links, "google", v.googleAppLink, false, error)) return false;
    if (!ReadString(*links, "apple", v.appleAppLink, false, error)) return false;
    if (!ReadString(*links, "tapTapId", v.tapTapAppId, false, error)) return false;
  }
  const nlohmann::json* promo = nullptr;
  if (!ReadSection(root, "crossPromotion", promo, error)) return false;
  if (promo) {
    if (!ReadString(*promo, "baseUrl", v.crossPromotionBaseUrl, false, error)) return false;
    if (!ReadString(*promo, "appId", v.crossPromotionAppId, false, error)) return false;
  }
  const nlohmann::json* adverts = nullptr;
  if (!ReadSection(root, "adverts", adverts, error)) return false;
  if (adverts) {
    if (!ReadString(*adverts, "iosGameId", v.advertIosGameId, false, error)) return false;
    if (!ReadString(*adverts, "androidGameId", v.advertAndroidGameId, false, error)) return false;
  }
  out = std::move(v);
  return true;
}

bool GameSettings::Load(const std::filesystem::path& file) {
  State& s = S();
  if (s.attempted) return s.ok;
  // Set before reading, so a failure is not retried or logged again, even if a later call names
  // another file.
  s.attempted = true;
  std::string text, problem;
  if (!eng::ReadLocalFile(file, kMaxFileBytes, text, problem)) {
    eng::Log::Error("settings " + file.string() + ": " + problem);
    return false;
  }
  std::string error;
  GameSettingsValues v;
  if (!Parse(text, v, error)) {
    eng::Log::Error("settings " + file.string() + ": " + error);
    return false;
  }
  s.values = std::move(v);
  s.ok = true;
  return true;
}

std::filesystem::path GameSettings::DefaultFile() { return eng::Resources::root() / "settings.json"; }

bool GameSettings::LoadDefault() { return Load(DefaultFile()); }

void GameSettings::Set(const GameSettingsValues& values) {
  State& s = S();
  // Counts as the attempt, so a later Load returns true without reading and cannot replace these
  // values.
  s.attempted = true;
  s.ok = true;
  s.values = values;
}

bool GameSettings::loaded() { return S().ok; }
const GameSettingsValues& GameSettings::values() { return S().values; }
const std::string& GameSettings::productName() { return S().values.productName; }
std::string GameSettings::Key(const std::string& suffix) { return S().values.productName + suffix; }
