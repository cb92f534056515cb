#pragma once
// Shows one entry of the cross-promotion catalogue: its title in the current language, the New/Hot
// and advert badges, and its icon, downloaded from the catalogue's server (and kept under the data
// folder, so a later run shows it at once and without the network; the server is asked whether it
// changed). Icons are PNG or JPEG only, checked against IconLimits() before decoding and decoded off
// the main thread at the size they are drawn; one that fails leaves one log line and the item's own
// picture. Loads wait their turn in PromotionIcons (a few at a time, those on screen first), which
// also keeps the decoded icons within a budget. A component handed another entry (a cell of a
// recycled list) stops the old entry's load and shows its own picture until the new icon comes.
// The install button opens the entry's page in this build's store.
#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/outside/InterpolateNew.h"
#include "game/outside/InterpolateNewMgr.h"
#include "game/outside/PromotionIcons.h"

namespace eng {
class HttpRequest;
struct ImageLimits;
class Button;
class RawImage;
class Text;
class Texture;
}  // namespace eng

class InterpolateNewComponent : public eng::Component {
 public:
  static constexpr const char* TAPTAP_MARKET_URL = "taptap://taptap.com/app?app_id={0}&source=outer|update";
  // Icons larger than this on a side are refused, before decoding.
  static constexpr int kMaxIconSide = 1024;

  static std::function<std::string(const Kel::Extends::InterpolateNew&)> GetTitleTxtNoLanguage;
  std::function<void(const std::string&)> ClickCustomAction;
  std::function<void()> OnLoadedImg;
  eng::Ref<eng::Text> title;
  eng::Ref<eng::RawImage> rawImg;
  eng::Ref<eng::GameObject> state1;
  eng::Ref<eng::GameObject> state2;
  eng::Ref<eng::GameObject> adIcon;
  InterpolateNewMgr::PosType pos = InterpolateNewMgr::PosType::All;
  eng::Ref<eng::Button> btnInstall;
  std::shared_ptr<Kel::Extends::InterpolateNew> data;
  bool isInit = false;
  int width = 0;
  int height = 0;

  void SetData(const Kel::Extends::InterpolateNew* entry);
  void SetData(const Kel::Extends::InterpolateNew& entry) { SetData(&entry); }

  // Store links for another app of the maker: the same operations as the entry's (StoreLinks), after
  // the catalogue's link or package name passed its check.
  void RateToShop(const std::string& appLink_android);
  static void RateToOther(const std::string& appPkg, const std::string& marketPkg);
  static void RateToTapTap(int id);
  static void RateToOtherURL(const std::string& url);

  // The install button's action.
  void OnInstall();
  // Where a downloaded icon is kept: <data folder>/promotion/<hash of the URL>.img.
  static std::filesystem::path IconCacheFile(const std::string& url);
  // What an icon may be: at most kMaxIconSide a side, decoded.
  static eng::ImageLimits IconLimits();

  void Fields(eng::FieldVisitor& v) override;
  void OnDestroy() override;

 private:
  void setTitle();
  // Whether the item overlaps the view of the scroll list it is in (true outside one).
  bool OnScreen() const;
  // The icon element's size in screen pixels.
  void DrawnSize(int& w, int& h) const;
  void OnLanguageChange(const std::any&);
  eng::Routine LoadIcon(std::string url);
  void ApplyIcon(std::shared_ptr<eng::Texture> texture);
  std::shared_ptr<eng::Texture> placeholder_;  // the icon element's own picture
  std::string iconUrl_;                        // the icon shown or loading
  eng::RoutineHandle iconLoad_;
  // The turn and the download of the load under way, set aside when the cell gives it up.
  std::shared_ptr<PromotionIcons::Turn> iconTurn_;
  std::shared_ptr<eng::HttpRequest> iconRequest_;
  // Clears the two when the load's routine ends, however it ends.
  struct LoadRefs {
    InterpolateNewComponent* owner;
    ~LoadRefs() {
      owner->iconTurn_.reset();
      owner->iconRequest_.reset();
    }
  };
};
