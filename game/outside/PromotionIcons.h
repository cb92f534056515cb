#pragma once
// The icons of the more-games list, shared by its cells. At most kMaxLoads icons load (download,
// then decode) at a time; a cell waits for its turn, and a cell on screen is served before one
// that is not. Decoded icons are kept at the size they are drawn, within kBudgetBytes of pixels,
// the one shown longest ago given up first, so a cell scrolled back into view shows its icon
// again without the network while the screen stays open.
//   auto turn = PromotionIcons::Queue([this] { return OnScreen(); });
//   co_await turn;      // the turn ends when the last reference to it goes
// A cell that gives up on its icon while the download runs (scrolled away, handed another entry)
// sets the download aside: it finishes with its turn held, so the server never has more than
// kMaxLoads downloads of the game's at once, and what it brought is kept in the disk cache.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace eng {
class HttpRequest;
class Texture;
}

class PromotionIcons {
 public:
  static constexpr int kMaxLoads = 3;
  static constexpr std::size_t kBudgetBytes = std::size_t{6} << 20;

  class Turn : public eng::Awaitable {
   public:
    explicit Turn(std::function<bool()> onScreen);
    ~Turn() override;
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    // True once the turn is granted (asking may grant it).
    bool IsDone() const override;

   private:
    friend class PromotionIcons;
    std::function<bool()> onScreen_;
    unsigned long long order_ = 0;
    mutable bool granted_ = false;
  };

  // Lets a running download of url finish with its turn (nothing when it is not running).
  static void FinishAside(std::shared_ptr<Turn> turn, std::shared_ptr<eng::HttpRequest> request,
                          const std::string& url);
  static int SetAside();  // downloads set aside and still running
  // Joins the queue of icons waiting to load.
  static std::shared_ptr<Turn> Queue(std::function<bool()> onScreen);
  // A kept icon of url decoded for width x height pixels, or none; a hit counts as shown now.
  static std::shared_ptr<eng::Texture> Find(const std::string& url, int width, int height);
  // Keeps an icon, then gives up the ones shown longest ago while the kept pixels are over the budget.
  static void Keep(const std::string& url, int width, int height, std::shared_ptr<eng::Texture> texture);
  // Lets go of every kept icon (the screen closed: its next visit asks the server again).
  static void Forget();
  static std::size_t KeptBytes();
  static int Loading();  // turns granted and not yet over
  static int Waiting();  // turns waiting
};
