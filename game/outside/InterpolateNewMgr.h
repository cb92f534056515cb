#pragma once
// The cross-promotion catalogue of this run: fetched once from the server's document for this
// build's store, retried a few times when the fetch fails, sorted by weight and stripped of the
// entries that must not be shown in this app. Screens ask for the entries of one position.
// A document that decoded is kept (PromotionCache) and revalidated on the next run; when the
// server cannot be reached after the last retry, one warning names the URL and the reason, and
// the kept copy, if any, is shown.
#include <functional>
#include <string>
#include <vector>

#include "game/outside/InterpolateNew.h"
#include "game/outside/PromotionCache.h"
#include "game/shell/AndroidPlatform.h"
#include "game/shell/SingerObject.h"

class InterpolateNewMgr : public SingerObject<InterpolateNewMgr> {
 public:
  enum class State : int { None = 0, New = 1, Hot = 2 };
  enum class PosType : int { All = 0, Parent = 1, MainPage = 2 };
  using AndroidPlatform = ::AndroidPlatform;
  struct ListInt {
    std::vector<int> listInt;
  };

  std::function<void()> onInit;
  std::string serverUrl;
  int maxLoadTimes = 5;
  int curLoadTimes = 0;
  double timeoutSeconds = 20;  // one fetch of the document, connection included
  bool loaded = false;         // a load has completed (with or without entries)
  int appId = 0;
  AndroidPlatform platformAndroid = AndroidPlatform::Google;
  std::vector<Kel::Extends::InterpolateNew> appList;
  Kel::Extends::InterpolateNewList ilist;

  void Init(int appId, std::function<void()> onInit, const std::string& serverUrl, int platformAndroid);
  // The entries whose position list holds pos's number (All is 0, not a wildcard), in catalogue order.
  std::vector<Kel::Extends::InterpolateNew> GetAppList(PosType pos) const;

  // "Google", ..., or the number's digits for a platform without a name.
  static std::string PlatformName(int platform);
  // serverUrl + "table/Android/<platform>/InterpolateNew.txt".
  std::string CatalogueUrl() const;
  // serverUrl + "InterpolateIcon/<id>.jpg".
  std::string IconUrl(int id) const;

  // The entries as the catalogue holds them: by weight, without those filtered for appId.
  static std::vector<Kel::Extends::InterpolateNew> Ordered(std::vector<Kel::Extends::InterpolateNew> list, int appId);

  // Applies a finished fetch (ok, body). Public for the tests of the decoding rules.
  void OnLoaded(bool ok, const std::string& body);

 private:
  void loadNetTable(const std::string& resServer, bool isAutoCall);
  void Finish(std::vector<Kel::Extends::InterpolateNew> list);
  std::string resServer_;
  std::string lastError_;         // of the latest failed fetch
  bool lastDecodeOk_ = false;     // whether the latest body decoded (then it is kept)
  PromotionCache::Entry cached_;  // the copy of an earlier run, if any
};
