/*
 * Chooses the current language and turns text keys into wording. Init takes the device's language,
 * lets a stored choice replace it unless the command line named one, and builds the key map from
 * the language table. Later switches, by choice or back to the device, end in Apply, which sets
 * the value and tells the listeners. The one-argument GetTxt runs Init by itself; the other
 * lookups do not.
 */
#include "game/services/LanguageManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/services/KelLanguageComponent.h"
#include "game/services/LanguageChecker.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/EventKey.h"
#include "game/shell/GameSettings.h"

const std::vector<std::string> LanguageManager::languageTitle = {"简体中文", "English", "繁体中文"};

namespace {
const char* kSuffix = "_languageType";

// Kept in a function's static rather than in the manager, so it can be set before the manager is
// created.
bool& CommandLineLanguage() {
  static bool given = false;
  return given;
}

// Guards the cast to the enum: 0, 1 and 2 are languages, while 3 or the -1 sentinel logs an error
// and gives the fallback.
LanguageManager::LanguageType FromNumber(int n, LanguageManager::LanguageType fallback) {
  if (n < 0 || n > 2) {
    eng::Log::Error("stored language " + std::to_string(n) + " is not a language; using the device's");
    return fallback;
  }
  return static_cast<LanguageManager::LanguageType>(n);
}
}  // namespace

void LanguageManager::Init() {
  if (isInit) return;
  // Set before the work, so a GetTxt reached from the calls below does not start Init again.
  isInit = true;
  LanguageChecker::inst().Init();
  _languageType = LanguageChecker::inst().lt;
  // A null engine here skips the stored choice, which leaves the language that LanguageChecker
  // found.
  eng::Engine* e = CommandLineLanguage() ? nullptr : eng::Engine::Current();
  if (e != nullptr) {
    auto& store = e->store();
    const std::string key = GameSettings::Key(kSuffix);
    if (store.HasKey(key)) {
      // A value stored as text (or of any other type) reads as the sentinel and falls back.
      const int stored = store.GetInt(key, -1);
      _languageType = FromNumber(stored, _languageType);
    }
  }
  languages.clear();
  // When two rows share a key, the later one wins.
  for (const auto& row : LanguageList::inst().list) languages[row.key] = row;
}

void LanguageManager::languageType(LanguageType value) {
  _languageType = value;
  // Stored before Apply, so a listener that asks FollowsDevice already gets false.
  if (eng::Engine* e = eng::Engine::Current()) e->store().SetInt(GameSettings::Key(kSuffix), static_cast<int>(value));
  Apply(value);
}

void LanguageManager::SetCommandLineLanguage(bool given) { CommandLineLanguage() = given; }

bool LanguageManager::FollowsDevice() const {
  eng::Engine* e = eng::Engine::Current();
  return e == nullptr || !e->store().HasKey(GameSettings::Key(kSuffix));
}

void LanguageManager::FollowDevice() {
  // The key is deleted rather than overwritten, because its absence is what FollowsDevice tests
  // and what makes the next Init keep the device's language.
  if (eng::Engine* e = eng::Engine::Current()) e->store().DeleteKey(GameSettings::Key(kSuffix));
  LanguageChecker::inst().Init();
  Apply(LanguageChecker::inst().lt);
}

void LanguageManager::Apply(LanguageType value) {
  // The value must change before the events go out: listeners refill their texts through GetTxt,
  // which reads it.
  _languageType = value;
  UtilsEvent::Excute(OnLanguageChange);
  EventDispatcher::inst().DispatchEvent(EventKey::OnLanguageChange);
  EventDispatcher::inst().DispatchEvent(OnLanguageChangeKey);
}

std::string LanguageManager::GetTxt(const std::string& key) {
  Init();
  return GetTxt(key, _languageType);
}

std::string LanguageManager::GetTxt(const std::string& key, LanguageType type) {
  if (key.empty()) {
    eng::Log::Error("string.IsNullOrEmpty (key)");
    return "";
  }
  auto it = languages.find(key);
  if (it == languages.end()) {
    eng::Log::Error("没有对应语言,key=" + key);
    // The key is itself the Simplified Chinese wording, so the player still sees a readable text.
    return key;
  }
  switch (type) {
    case LanguageType::HANT: return it->second.hant;
    case LanguageType::CN: return it->second.key;
    default: return it->second.en;
  }
}

// Takes the wording from the component's own fields, so there is no table lookup and no error for
// a missing row. It does not run Init, and before that the language is English.
std::string LanguageManager::GetTxt(const KelLanguageComponent* lanCom) const {
  if (lanCom == nullptr) return "";
  switch (_languageType) {
    case LanguageType::HANT: return lanCom->hant;
    case LanguageType::CN: return lanCom->key;
    default: return lanCom->en;
  }
}
