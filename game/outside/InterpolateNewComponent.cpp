#include "game/outside/InterpolateNewComponent.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <regex>

#include "engine/assets/Texture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/net/HttpRequest.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/services/LanguageManager.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GameSettings.h"
#include "game/ui/input/UtilsUGUI.h"

ENG_REGISTER_COMPONENT(InterpolateNewComponent)

using Kel::Extends::InterpolateNew;

std::function<std::string(const InterpolateNew&)> InterpolateNewComponent::GetTitleTxtNoLanguage;

namespace {

constexpr std::size_t kMaxIconBytes = 2u << 20;

// An Android package name: dot-separated identifiers, at least two.
bool IsPackageName(const std::string& s) {
  static const std::regex re("[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)+");
  return s.size() <= 255 && std::regex_match(s, re);
}

const char* MarketPackage(InterpolateNewMgr::AndroidPlatform p) {
  using P = InterpolateNewMgr::AndroidPlatform;
  switch (p) {
    case P::HuaWei:
      return "com.huawei.appmarket";
    case P::Vivo:
      return "com.bbk.appstore";
    case P::C360:
      return "com.qihoo.appstore";
    case P::XiaoMi:
      return "com.xiaomi.market";
    case P::SamSung:
      return "com.sec.android.app.samsungapps";
    case P::MeiZu:
      return "com.meizu.mstore";
    default:
      return nullptr;
  }
}

// Decoding already reported what is not an image; a picture too large to be an icon is refused here.
std::shared_ptr<eng::Texture> CheckedIcon(std::shared_ptr<eng::Texture> t, const std::string& what) {
  if (!t || t->width() <= 0 || t->height() <= 0) return nullptr;
  if (t->width() > InterpolateNewComponent::kMaxIconSide || t->height() > InterpolateNewComponent::kMaxIconSide) {
    eng::Log::Error("cross-promotion: icon " + what + " is " + std::to_string(t->width()) + "x" +
                    std::to_string(t->height()) + ", larger than an icon may be; ignored");
    return nullptr;
  }
  return t;
}

}  // namespace

void InterpolateNewComponent::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("title", title);
  v("rawImg", rawImg);
  v("state1", state1);
  v("state2", state2);
  v("adIcon", adIcon);
  v("pos", pos);
  v("btnInstall", btnInstall);
}

void InterpolateNewComponent::SetData(const InterpolateNew* entry) {
  if (pos != InterpolateNewMgr::PosType::All && (entry == nullptr || !entry->pos.Contains(static_cast<int>(pos)))) {
    gameObject()->SetActive(false);
    return;
  }
  data = entry != nullptr ? std::make_shared<InterpolateNew>(*entry) : nullptr;
  if (!isInit) {
    isInit = true;
    EventDispatcher::inst().AddEvent(LanguageManager::OnLanguageChangeKey,
                                     EventDispatcher::Handler(this, &InterpolateNewComponent::OnLanguageChange));
    if (btnInstall) btnInstall->onClick.AddListener([this] { OnInstall(); });
    if (rawImg) {
      if (auto* rt = rawImg->rectTransform()) {
        width = static_cast<int>(rt->size().x);
        height = static_cast<int>(rt->size().y);
      }
    }
  }
  if (!data) return;
  if (state1) state1->SetActive(data->state == static_cast<int>(InterpolateNewMgr::State::New));
  if (state2) state2->SetActive(data->state == static_cast<int>(InterpolateNewMgr::State::Hot));
  if (adIcon) adIcon->SetActive(data->adIcon == 1);
  setTitle();
  if (rawImg) StartCoroutine(LoadIcon(InterpolateNewMgr::inst().IconUrl(data->id)));
}

void InterpolateNewComponent::setTitle() {
  if (!title || !data) return;
  const auto lang = LanguageManager::inst().languageType();
  if (lang == LanguageManager::LanguageType::CN || lang == LanguageManager::LanguageType::HANT)
    UtilsUGUI::SetText(title.get(), data->cn);
  else
    UtilsUGUI::SetText(title.get(), data->en);
}

void InterpolateNewComponent::OnLanguageChange(const std::any&) {
  if (data) setTitle();
}

void InterpolateNewComponent::OnDestroy() {
  if (isInit && EventDispatcher::exists())
    EventDispatcher::inst().RemoveEvent(LanguageManager::OnLanguageChangeKey,
                                        EventDispatcher::Handler(this, &InterpolateNewComponent::OnLanguageChange));
}

std::filesystem::path InterpolateNewComponent::IconCacheFile(const std::string& url) {
  return eng::Engine::Get().dataDir() / "promotion" / eng::CacheFileName(url, ".img");
}

eng::Routine InterpolateNewComponent::LoadIcon(std::string url) {
  if (!eng::IsHttpUrl(url)) co_return;
  const std::filesystem::path cached = IconCacheFile(url);
  std::error_code ec;
  if (std::filesystem::is_regular_file(cached, ec) && std::filesystem::file_size(cached, ec) <= kMaxIconBytes) {
    std::ifstream in(cached, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (auto t = CheckedIcon(eng::Texture::Decode(bytes, cached.filename().string()), cached.filename().string())) {
      ApplyIcon(std::move(t));
      co_return;
    }
    std::filesystem::remove(cached, ec);  // unreadable: fetch it again
  }
  auto req = eng::HttpRequest::Get(url);
  req->maxBodyBytes = kMaxIconBytes;
  req->timeoutSeconds = 20;
  req->Send();
  co_await req;
  if (!req->error().empty()) co_return;
  auto texture = CheckedIcon(req->texture(), url);
  if (!texture) co_return;  // not an image (or too large): the icon stays as it was
  std::filesystem::create_directories(cached.parent_path(), ec);
  if (!ec) {
    std::ofstream out(cached, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(req->data().data()), static_cast<std::streamsize>(req->data().size()));
  }
  ApplyIcon(std::move(texture));
}

void InterpolateNewComponent::ApplyIcon(std::shared_ptr<eng::Texture> texture) {
  if (!rawImg) return;
  UtilsUGUI::SetTexture(rawImg.get(), std::move(texture));
  if (OnLoadedImg) OnLoadedImg();
}

void InterpolateNewComponent::OnInstall() {
  if (!data) return;
  if (ClickCustomAction) {
    ClickCustomAction(data->web_and);
    return;
  }
  using P = InterpolateNewMgr::AndroidPlatform;
  const P platform = InterpolateNewMgr::inst().platformAndroid;
  if (platform == P::TapTap)
    RateToShop(data->tapId);
  else if (platform == P::Google)
    RateToShop(data->web_and);
  else
    RateToShop(data->andID);
}

void InterpolateNewComponent::RateToShop(const std::string& appLink_android) {
  eng::Log::Error(GameSettings::values().packageName);
  using P = InterpolateNewMgr::AndroidPlatform;
  const P platform = InterpolateNewMgr::inst().platformAndroid;
  if (platform == P::Google) {
    // A link from the catalogue is outside input: only web pages are handed to the system.
    if (eng::IsHttpUrl(appLink_android))
      eng::Device().OpenURL(appLink_android);
    else
      eng::Log::Error("cross-promotion: store link refused: " + appLink_android);
    return;
  }
  if (platform == P::TapTap) {
    int id = 0;
    const char* b = appLink_android.data();
    auto [end, ec] = std::from_chars(b, b + appLink_android.size(), id);
    if (ec != std::errc() || end != b + appLink_android.size()) id = 0;
    RateToTapTap(id);
    return;
  }
  if (const char* market = MarketPackage(platform)) RateToOther(appLink_android, market);
}

// Intents exist only on the phone; on this platform they end here, as they do in the editor.
void InterpolateNewComponent::RateToOther(const std::string& appPkg, const std::string& marketPkg) {
  if (!IsPackageName(appPkg)) {
    eng::Log::Error("cross-promotion: package name refused: " + appPkg);
    return;
  }
  eng::Log::Info("market intent market://details?id=" + appPkg + " for " + marketPkg + " (no intents here)");
}

void InterpolateNewComponent::RateToTapTap(int id) {
  std::string link = TAPTAP_MARKET_URL;
  link.replace(link.find("{0}"), 3, std::to_string(id));
  RateToOtherURL(link);
}

void InterpolateNewComponent::RateToOtherURL(const std::string& url) {
  eng::Log::Info("view intent " + url + " (no intents here)");
}
