/*
 * Loads the catalogue, orders it and hands out entries by position. Init stores the settings and
 * calls loadNetTable, which takes a fresh kept copy or sends a request; both ways end in OnLoaded.
 * OnLoaded either starts the next attempt, drops a body that is not JSON, or goes to Finish, which
 * fills appList and calls onInit. cached_ is read on the first attempt and serves the retries, the
 * 304 answer and the final fallback.
 */
#include "game/outside/InterpolateNewMgr.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/Url.h"
#include "game/outside/UtilsWebRequest.h"
#include "game/shell/SingerObject.h"

using Kel::Extends::InterpolateNew;
using Kel::Extends::InterpolateNewList;

// The fields must be set before the load, because CatalogueUrl() reads them. With a fresh kept
// copy the load completes inside this call, so onInit can run before Init returns.
void InterpolateNewMgr::Init(int appId_, std::function<void()> onInit_, const std::string& serverUrl_,
                             int platformAndroid_) {
  appId = appId_;
  onInit = std::move(onInit_);
  serverUrl = serverUrl_;
  platformAndroid = static_cast<AndroidPlatform>(platformAndroid_);
  loadNetTable(serverUrl, false);
}

std::vector<InterpolateNew> InterpolateNewMgr::GetAppList(PosType pos) const {
  std::vector<InterpolateNew> out;
  for (const InterpolateNew& e : appList)
    if (e.pos.Contains(static_cast<int>(pos))) out.push_back(e);
  return out;
}

// The array follows the order of AndroidPlatform, and the name becomes a folder in the catalogue's
// URL: 3 gives "TapTap", 9 gives "9".
std::string InterpolateNewMgr::PlatformName(int platform) {
  static const char* names[] = {"Google", "HuaWei", "Vivo", "TapTap", "C360", "XiaoMi", "SamSung", "MeiZu"};
  if (platform >= 0 && platform < 8) return names[platform];
  return std::to_string(platform);
}

// Plain joining, here and in IconUrl: serverUrl must already end in "/".
std::string InterpolateNewMgr::CatalogueUrl() const {
  return serverUrl + "table/Android/" + PlatformName(static_cast<int>(platformAndroid)) + "/InterpolateNew.txt";
}

std::string InterpolateNewMgr::IconUrl(int id) const {
  return serverUrl + "InterpolateIcon/" + std::to_string(id) + ".jpg";
}

void InterpolateNewMgr::loadNetTable(const std::string& resServer, bool isAutoCall) {
  // Counts retries, not attempts: the first load is 0, so maxLoadTimes = 5 allows six attempts in
  // all.
  curLoadTimes = isAutoCall ? curLoadTimes + 1 : 0;
  resServer_ = resServer;
  const std::string url = CatalogueUrl();
  if (!isAutoCall) cached_ = PromotionCache::Read(url, ".txt", InterpolateNewList::kMaxTextBytes);
  // A copy fetched a moment ago from a server that gives no validators is used as it is.
  if (PromotionCache::Fresh(cached_)) {
    OnLoaded(true, std::string(cached_.body.begin(), cached_.body.end()));
    return;
  }
  // The document is outside input: cap its size and the time spent on it.
  UtilsWebRequest::Get(
      url,
      [url](bool ok, const std::string& error, eng::HttpRequest* res) {
        // The answer may arrive after the manager is gone, so it is looked up again instead of
        // captured.
        if (!InterpolateNewMgr::exists()) return;
        InterpolateNewMgr& m = InterpolateNewMgr::inst();
        // Not modified: the kept body goes through the same decoding as a new one, and only its
        // metadata is renewed.
        if (ok && res != nullptr && res->responseCode() == 304 && m.cached_.present) {
          PromotionCache::Confirm(url, ".txt", *res);
          m.OnLoaded(true, std::string(m.cached_.body.begin(), m.cached_.body.end()));
          return;
        }
        // Set before OnLoaded, which quotes it in its warning; lastDecodeOk_ is read after
        // OnLoaded, which sets it.
        m.lastError_ = ok ? std::string() : error;
        m.OnLoaded(ok, res != nullptr ? res->text() : std::string());
        if (ok && res != nullptr && m.lastDecodeOk_) PromotionCache::Write(url, ".txt", *res);
      },
      [this](eng::HttpRequest& req) {
        req.maxBodyBytes = InterpolateNewList::kMaxTextBytes;
        req.timeoutSeconds = timeoutSeconds;
        // The connection gets at most 10 seconds, and less when the whole fetch has less: 20 gives
        // 10, 5 gives 5.
        req.connectTimeoutSeconds = std::min(10.0, timeoutSeconds);
        PromotionCache::AddValidators(req, cached_);
      });
}

void InterpolateNewMgr::OnLoaded(bool ok, const std::string& body) {
  // Cleared first, so an earlier success cannot cause a bad body to be kept.
  lastDecodeOk_ = false;
  if (!ok) {
    if (curLoadTimes < maxLoadTimes) {
      loadNetTable(resServer_, true);
      return;
    }
    const std::string reason = lastError_.empty() ? std::string("failed") : lastError_;
    if (cached_.present) {
      eng::Log::Warning("cross-promotion: catalogue " + eng::EscapeForLog(CatalogueUrl()) + " not fetched after " +
                        std::to_string(curLoadTimes + 1) + " attempts: " + eng::EscapeForLog(reason) +
                        "; showing the copy kept from an earlier run");
      const std::string text(cached_.body.begin(), cached_.body.end());
      InterpolateNewList decoded;
      if (InterpolateNewList::Decode(text, decoded) == InterpolateNewList::DecodeResult::Ok) {
        ilist = decoded;
        Finish(decoded.list);
        return;
      }
    } else {
      eng::Log::Warning("cross-promotion: catalogue " + eng::EscapeForLog(CatalogueUrl()) + " not fetched after " +
                        std::to_string(curLoadTimes + 1) + " attempts: " + eng::EscapeForLog(reason));
    }
    // Reached without a kept copy or when it does not decode. The load still completes, with no
    // entries, so onInit is called.
    Finish({});
    return;
  }
  InterpolateNewList decoded;
  switch (InterpolateNewList::Decode(body, decoded)) {
    case InterpolateNewList::DecodeResult::NotJson:
      // Abandoned: the catalogue already held stays, and nobody is told it completed.
      eng::Log::Error("cross-promotion: catalogue " + eng::EscapeForLog(CatalogueUrl()) +
                      " is not valid JSON, ignored");
      return;
    case InterpolateNewList::DecodeResult::NoList:
      eng::Log::Error("cross-promotion: catalogue " + eng::EscapeForLog(CatalogueUrl()) +
                      " has no \"list\" array, no entries");
      ilist = decoded;
      Finish({});
      return;
    case InterpolateNewList::DecodeResult::Ok:
      lastDecodeOk_ = true;
      // ilist keeps the document's order and all decoded entries; only the list given to Finish is
      // sorted and filtered.
      ilist = decoded;
      Finish(decoded.list);
      return;
  }
}

// Lower weights come first, and equal weights keep the document's order: A 3, B 1, C 3 becomes B,
// A, C. Entries whose filterApp holds appId are then erased from the back, so an erase does not
// shift those still to be checked.
std::vector<InterpolateNew> InterpolateNewMgr::Ordered(std::vector<InterpolateNew> list, int appId) {
  std::stable_sort(list.begin(), list.end(),
                   [](const InterpolateNew& a, const InterpolateNew& b) { return a.weight < b.weight; });
  for (std::size_t i = list.size(); i-- > 0;)
    if (list[i].filterApp.Contains(appId)) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  return list;
}

// appList and loaded are set before onInit, so the callback already sees the finished catalogue.
void InterpolateNewMgr::Finish(std::vector<InterpolateNew> list) {
  appList = Ordered(std::move(list), appId);
  loaded = true;
  if (onInit) onInit();
}
