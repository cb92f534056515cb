#include "game/outside/PromotionIcons.h"

#include <algorithm>
#include <list>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/ProcessState.h"

namespace {

struct Kept {
  std::string key;
  std::shared_ptr<eng::Texture> texture;
  std::size_t bytes = 0;
};

// All of it lives on the main thread.
struct Icons {
  std::vector<PromotionIcons::Turn*> waiting;
  int loading = 0;
  unsigned long long nextOrder = 0;
  std::list<Kept> kept;  // shown most recently first
  std::size_t keptBytes = 0;
};

Icons& State() {
  static Icons icons;
  return icons;
}

[[maybe_unused]] const bool registeredReset = (eng::RegisterProcessReset([] {
                                                 Icons& s = State();
                                                 s.kept.clear();
                                                 s.keptBytes = 0;
                                                 s.nextOrder = 0;
                                                 // Turns still held by routines end on their own.
                                               }),
                                               true);

std::string KeyOf(const std::string& url, int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height) + " " + url;
}

}  // namespace

PromotionIcons::Turn::Turn(std::function<bool()> onScreen) : onScreen_(std::move(onScreen)) {}

PromotionIcons::Turn::~Turn() {
  Icons& s = State();
  if (granted_)
    s.loading = std::max(0, s.loading - 1);
  else
    s.waiting.erase(std::remove(s.waiting.begin(), s.waiting.end(), this), s.waiting.end());
}

bool PromotionIcons::Turn::IsDone() const {
  if (granted_) return true;
  Icons& s = State();
  if (s.loading >= kMaxLoads) return false;
  // The most urgent waiting turn goes first: on screen before off screen, then in queue order.
  Turn* best = nullptr;
  bool bestOnScreen = false;
  for (Turn* t : s.waiting) {
    const bool on = t->onScreen_ ? t->onScreen_() : true;
    if (best == nullptr || (on && !bestOnScreen) || (on == bestOnScreen && t->order_ < best->order_)) {
      best = t;
      bestOnScreen = on;
    }
  }
  if (best != this) return false;
  s.waiting.erase(std::remove(s.waiting.begin(), s.waiting.end(), this), s.waiting.end());
  granted_ = true;
  ++s.loading;
  return true;
}

std::shared_ptr<PromotionIcons::Turn> PromotionIcons::Queue(std::function<bool()> onScreen) {
  auto turn = std::make_shared<Turn>(std::move(onScreen));
  Icons& s = State();
  turn->order_ = s.nextOrder++;
  s.waiting.push_back(turn.get());
  return turn;
}

std::shared_ptr<eng::Texture> PromotionIcons::Find(const std::string& url, int width, int height) {
  Icons& s = State();
  const std::string key = KeyOf(url, width, height);
  auto it = std::find_if(s.kept.begin(), s.kept.end(), [&](const Kept& k) { return k.key == key; });
  if (it == s.kept.end()) return nullptr;
  s.kept.splice(s.kept.begin(), s.kept, it);
  return it->texture;
}

void PromotionIcons::Keep(const std::string& url, int width, int height, std::shared_ptr<eng::Texture> texture) {
  if (!texture) return;
  Icons& s = State();
  const std::string key = KeyOf(url, width, height);
  auto old = std::find_if(s.kept.begin(), s.kept.end(), [&](const Kept& k) { return k.key == key; });
  if (old != s.kept.end()) {
    s.keptBytes -= old->bytes;
    s.kept.erase(old);
  }
  const std::size_t bytes = std::size_t(texture->width()) * std::size_t(texture->height()) * 4;
  s.kept.push_front(Kept{key, std::move(texture), bytes});
  s.keptBytes += bytes;
  while (s.keptBytes > kBudgetBytes && s.kept.size() > 1) {
    s.keptBytes -= s.kept.back().bytes;
    s.kept.pop_back();
  }
}

void PromotionIcons::Forget() {
  State().kept.clear();
  State().keptBytes = 0;
}

std::size_t PromotionIcons::KeptBytes() { return State().keptBytes; }
int PromotionIcons::Loading() { return State().loading; }
int PromotionIcons::Waiting() { return static_cast<int>(State().waiting.size()); }
