#include "game/outside/InterpolateNewComponent.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/ImageDecoder.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/outside/PromotionCache.h"
#include "game/outside/PromotionCheck.h"
#include "game/outside/PromotionIcons.h"
#include "game/outside/StoreLinks.h"
#include "game/services/LanguageManager.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GameSettings.h"
#include "game/ui/input/UtilsUGUI.h"

ENG_REGISTER_COMPONENT(InterpolateNewComponent)

using Kel::Extends::InterpolateNew;

std::function<std::string(const InterpolateNew&)> InterpolateNewComponent::GetTitleTxtNoLanguage;

namespace {

// 2u << 20 is 2097152 bytes. It caps the encoded picture, both read from the cache and downloaded;
// IconLimits() caps the decoded one.
constexpr std::size_t kMaxIconBytes = 2u << 20;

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
      placeholder_ = rawImg->texture;
      if (auto* rt = rawImg->rectTransform()) {
        width = static_cast<int>(rt->size().x);
        height = static_cast<int>(rt->size().y);
      }
    }
  }
  // A cell handed another entry (a recycled list cell) drops the old entry's icon and its load.
  const std::string url = data ? InterpolateNewMgr::inst().IconUrl(data->id) : std::string();
  if (rawImg && url != iconUrl_) {
    // A download under way finishes aside: the server is not left with a transfer nobody waits for
    // beside the new ones.
    PromotionIcons::FinishAside(iconTurn_, iconRequest_, iconUrl_);
    if (iconLoad_) StopCoroutine(iconLoad_);
    iconLoad_ = {};
    iconUrl_ = url;
    rawImg->texture = placeholder_;
  }
  if (!data) return;
  if (!data->localIcon.empty() && rawImg) {
    // An app the game ships with shows the picture it carries; nothing is fetched.
    iconUrl_.clear();
    if (auto sprite = eng::Resources::Load<eng::Sprite>(data->localIcon)) ApplyIcon(sprite->texture());
  }
  if (state1) state1->SetActive(data->state == static_cast<int>(InterpolateNewMgr::State::New));
  if (state2) state2->SetActive(data->state == static_cast<int>(InterpolateNewMgr::State::Hot));
  if (adIcon) adIcon->SetActive(data->adIcon == 1);
  setTitle();
  if (rawImg && data->localIcon.empty() && !iconLoad_.running()) iconLoad_ = StartCoroutine(LoadIcon(url));
}

bool InterpolateNewComponent::OnScreen() const {
  auto* scroll = gameObject()->GetComponentInParent<eng::ScrollRect>();
  eng::RectTransform* view = scroll != nullptr ? scroll->viewRect() : nullptr;
  eng::RectTransform* mine = gameObject()->rectTransform();
  if (view == nullptr || mine == nullptr) return true;
  const auto a = mine->GetWorldCorners();
  const auto b = view->GetWorldCorners();
  return a[0].y < b[1].y && b[0].y < a[1].y && a[0].x < b[3].x && b[0].x < a[3].x;
}

void InterpolateNewComponent::DrawnSize(int& w, int& h) const {
  float scale = 1;
  if (const eng::Canvas* canvas = rawImg ? rawImg->canvas() : nullptr) scale = canvas->scaleFactor();
  glm::vec2 size{static_cast<float>(width), static_cast<float>(height)};
  if (auto* rt = rawImg ? rawImg->rectTransform() : nullptr) size = rt->size();
  w = std::clamp(static_cast<int>(std::ceil(size.x * scale)), 1, kMaxIconSide);
  h = std::clamp(static_cast<int>(std::ceil(size.y * scale)), 1, kMaxIconSide);
}

// HANT with an empty hant falls back to cn; languages other than CN and HANT get en, even when
// that is empty.
void InterpolateNewComponent::setTitle() {
  if (!title || !data) return;
  const auto lang = LanguageManager::inst().languageType();
  // Traditional Chinese players get the catalogue's traditional name where it has one.
  if (lang == LanguageManager::LanguageType::HANT && !data->hant.empty())
    UtilsUGUI::SetText(title.get(), data->hant);
  else if (lang == LanguageManager::LanguageType::CN || lang == LanguageManager::LanguageType::HANT)
    UtilsUGUI::SetText(title.get(), data->cn);
  else
    UtilsUGUI::SetText(title.get(), data->en);
}

// The subscription outlives the entry, so data may be null here after a SetData with null.
void InterpolateNewComponent::OnLanguageChange(const std::any&) {
  if (data) setTitle();
}

// An item that never got through SetData has no subscription to remove, and the dispatcher may
// already be gone at this point.
void InterpolateNewComponent::OnDestroy() {
  if (isInit && EventDispatcher::exists())
    EventDispatcher::inst().RemoveEvent(LanguageManager::OnLanguageChangeKey,
                                        EventDispatcher::Handler(this, &InterpolateNewComponent::OnLanguageChange));
}

std::filesystem::path InterpolateNewComponent::IconCacheFile(const std::string& url) {
  return PromotionCache::File(url, ".img");
}

eng::Routine InterpolateNewComponent::LoadIcon(std::string url) {
  if (!eng::IsHttpUrl(url)) {
    eng::Log::Error("cross-promotion: icon URL refused: " + eng::EscapeForLog(url));
    co_return;
  }
  eng::ImageLimits limits = IconLimits();
  int drawnW = 0, drawnH = 0;
  DrawnSize(drawnW, drawnH);
  limits.fitWidth = drawnW;
  limits.fitHeight = drawnH;
  // Shown earlier in this run: the icon is still held, and was checked with the server then.
  if (auto kept = PromotionIcons::Find(url, drawnW, drawnH)) {
    ApplyIcon(std::move(kept));
    co_return;
  }
  // A few icons load at a time, those on screen first.
  auto turn = PromotionIcons::Queue([this] { return OnScreen(); });
  LoadRefs refs{this};
  iconTurn_ = turn;
  co_await turn;
  // What an earlier run kept is shown at once; the server is asked afterwards whether it changed.
  PromotionCache::Entry cached = PromotionCache::Read(url, ".img", kMaxIconBytes);
  bool shown = false;
  if (cached.present) {
    auto job = eng::ImageDecodeJob::Start(std::move(cached.body), limits);
    co_await job;
    if (auto t = job->MakeTexture()) {
      PromotionIcons::Keep(url, drawnW, drawnH, t);
      ApplyIcon(std::move(t));
      shown = true;
    } else {
      PromotionCache::Remove(url, ".img");  // unreadable: fetch it again
      cached = PromotionCache::Entry{};
    }
  }
  if (shown && PromotionCache::Fresh(cached)) co_return;

  auto req = eng::HttpRequest::Get(url);
  req->maxBodyBytes = kMaxIconBytes;
  req->timeoutSeconds = 20;
  if (shown) PromotionCache::AddValidators(*req, cached);
  req->Send();
  iconRequest_ = req;
  co_await req;
  if (!req->error().empty()) {
    if (shown)
      eng::Log::Info("cross-promotion: icon " + eng::EscapeForLog(url) + " kept from the cache (" +
                     eng::EscapeForLog(req->error()) + ")");
    else
      eng::Log::Warning("cross-promotion: icon " + eng::EscapeForLog(url) +
                        " not loaded: " + eng::EscapeForLog(req->error()));
    co_return;
  }
  if (shown && req->responseCode() == 304) {
    PromotionCache::Confirm(url, ".img", *req);
    co_return;
  }
  // Kept on disk now, so that the body is held once in memory, by the decoder; taken back out
  // when it is no image.
  PromotionCache::Write(url, ".img", *req);
  // Decoded off the main thread: the frames keep coming whatever the server sent.
  auto job = eng::ImageDecodeJob::Start(req->TakeData(), limits);
  req.reset();
  co_await job;
  auto texture = job->MakeTexture();
  if (!texture) {
    PromotionCache::Remove(url, ".img");
    eng::Log::Error("cross-promotion: icon " + eng::EscapeForLog(url) + " refused: " + job->result().error);
    co_return;  // the icon stays as it was
  }
  PromotionIcons::Keep(url, drawnW, drawnH, texture);
  ApplyIcon(std::move(texture));
}

eng::ImageLimits InterpolateNewComponent::IconLimits() {
  eng::ImageLimits limits;
  limits.maxSide = kMaxIconSide;
  // 1024 * 1024 * 4 = 4194304 bytes. The cast makes the whole product std::size_t.
  limits.maxBytes = std::size_t(kMaxIconSide) * kMaxIconSide * 4;
  return limits;
}

void InterpolateNewComponent::ApplyIcon(std::shared_ptr<eng::Texture> texture) {
  if (!rawImg) return;
  UtilsUGUI::SetTexture(rawImg.get(), std::move(texture));
  // Can run twice for one load: once for the kept icon and again when the server sends a new one.
  if (OnLoadedImg) OnLoadedImg();
}

// ClickCustomAction, when set, replaces the store step entirely and receives web_and whatever the
// platform is.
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
  // The running app's package name, as the store code logs it (a normal event: info, not error).
  eng::Log::Info(GameSettings::values().packageName);
  using P = InterpolateNewMgr::AndroidPlatform;
  const P platform = InterpolateNewMgr::inst().platformAndroid;
  // A link from the catalogue is outside input: it is checked before the store code sees it.
  if (platform == P::Google) {
    if (eng::IsHttpUrl(appLink_android))
      eng::Device().OpenURL(appLink_android);
    else
      eng::Log::Error("cross-promotion: store link refused: " + eng::EscapeForLog(appLink_android));
    return;
  }
  if (platform == P::TapTap) {
    int id = 0;
    const char* b = appLink_android.data();
    auto [end, ec] = std::from_chars(b, b + appLink_android.size(), id);
    if (ec != std::errc() || end != b + appLink_android.size() || id < 0) id = 0;
    RateToTapTap(id);
    return;
  }
  const std::string market = StoreLinks::StorePackage(platform);
  if (market.empty()) return;  // a platform number without a store of ours
  RateToOther(appLink_android, market);
}

void InterpolateNewComponent::RateToOther(const std::string& appPkg, const std::string& marketPkg) {
  if (!IsAndroidPackageName(appPkg)) {
    eng::Log::Error("cross-promotion: package name refused: " + eng::EscapeForLog(appPkg));
    return;
  }
  StoreLinks::RateToOther(appPkg, marketPkg);
}

void InterpolateNewComponent::RateToTapTap(int id) { StoreLinks::RateToTapTap(id); }

void InterpolateNewComponent::RateToOtherURL(const std::string& url) { StoreLinks::RateToOtherURL(url); }
