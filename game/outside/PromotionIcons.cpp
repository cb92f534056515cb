/*
 * Rations icon loads and keeps decoded icons, all in one shared state. A cell queues a Turn, whose
 * IsDone takes a slot once one is free and no other waiting turn is more urgent; destroying the
 * Turn frees the slot or leaves the queue. An abandoned download moves to the aside list together
 * with its Turn, so the slot stays taken until PruneAside finds the request finished. That happens
 * only when one of the calls that prune is made. Decoded textures take a separate path through
 * Keep and Find.
 */
#include "game/outside/PromotionIcons.h"

#include <algorithm>
#include <list>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/ProcessState.h"
#include "engine/net/HttpRequest.h"
#include "game/outside/PromotionCache.h"

namespace {

struct Kept {
  std::string key;
  std::shared_ptr<eng::Texture> texture;
  std::size_t bytes = 0;
};

// A download a cell gave up on while it ran: it finishes with its turn held, and what it brought is
// kept on disk for the next time that icon is wanted.
struct Aside {
  std::shared_ptr<PromotionIcons::Turn> turn;
  std::shared_ptr<eng::HttpRequest> request;
  std::string url;
};

// All of it lives on the main thread.
struct Icons {
  // Raw pointers that own nothing: each Turn takes itself out in its destructor or when it is
  // granted, so none outlives its object.
  std::vector<PromotionIcons::Turn*> waiting;
  std::vector<Aside> aside;
  // Counts granted turns that still exist, including those held by the aside list.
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
                                                 // Destroying these turns lowers loading through
                                                 // ~Turn, which is why loading is not zeroed here.
                                                 s.aside.clear();
                                                 // Turns still held by routines end on their own.
                                               }),
                                               true);

// The size is part of the key, as in "96x96 <url>", so one URL drawn at two sizes is kept twice.
std::string KeyOf(const std::string& url, int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height) + " " + url;
}

// Downloads set aside that have finished: their icons go to the disk cache and their turns end.
void PruneAside() {
  auto& aside = State().aside;
  for (auto it = aside.begin(); it != aside.end();) {
    if (!it->request->IsDone()) {
      ++it;
      continue;
    }
    if (it->request->error().empty() && it->request->responseCode() == 200)
      PromotionCache::Write(it->url, ".img", *it->request);
    // Erasing drops this reference to the turn, which frees the slot if it was the last. ~Turn
    // does not touch the aside list, so the loop's iterator stays valid.
    it = aside.erase(it);
  }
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
  // A finished aside download may free the very slot this call goes on to take.
  PruneAside();
  Icons& s = State();
  if (s.loading >= kMaxLoads) return false;
  // The most urgent waiting turn goes first: on screen before off screen, then in queue order.
  Turn* best = nullptr;
  bool bestOnScreen = false;
  for (Turn* t : s.waiting) {
    const bool on = t->onScreen_ ? t->onScreen_() : true;
    // With turns 4 (off screen), 7 (on) and 9 (on), 4 is taken first, 7 replaces it for being on
    // screen, and 9 loses to 7 by order. A turn without a callback counts as on screen.
    if (best == nullptr || (on && !bestOnScreen) || (on == bestOnScreen && t->order_ < best->order_)) {
      best = t;
      bestOnScreen = on;
    }
  }
  // The slot stays free until the more urgent turn is itself asked.
  if (best != this) return false;
  s.waiting.erase(std::remove(s.waiting.begin(), s.waiting.end(), this), s.waiting.end());
  granted_ = true;
  ++s.loading;
  return true;
}

void PromotionIcons::FinishAside(std::shared_ptr<Turn> turn, std::shared_ptr<eng::HttpRequest> request,
                                 const std::string& url) {
  // With nothing running there is nothing to wait for: the turn passed in is simply released on
  // return.
  if (!turn || !request || !request->sent() || request->IsDone()) return;
  State().aside.push_back(Aside{std::move(turn), std::move(request), url});
}

int PromotionIcons::SetAside() {
  PruneAside();
  return static_cast<int>(State().aside.size());
}

std::shared_ptr<PromotionIcons::Turn> PromotionIcons::Queue(std::function<bool()> onScreen) {
  PruneAside();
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
  // splice relinks the node without copying it, so the iterator is still valid for the return.
  s.kept.splice(s.kept.begin(), s.kept, it);
  return it->texture;
}

void PromotionIcons::Keep(const std::string& url, int width, int height, std::shared_ptr<eng::Texture> texture) {
  if (!texture) return;
  Icons& s = State();
  const std::string key = KeyOf(url, width, height);
  auto old = std::find_if(s.kept.begin(), s.kept.end(), [&](const Kept& k) { return k.key == key; });
  if (old != s.kept.end()) {
    // The replaced icon's bytes come off first, or the same key would be counted twice.
    s.keptBytes -= old->bytes;
    s.kept.erase(old);
  }
  // Four bytes a pixel: a 128 x 128 icon counts as 65,536 bytes, so 96 of them fill the 6 MiB
  // budget.
  const std::size_t bytes = std::size_t(texture->width()) * std::size_t(texture->height()) * 4;
  s.kept.push_front(Kept{key, std::move(texture), bytes});
  s.keptBytes += bytes;
  // The newest icon stays even when it alone exceeds the budget.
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
int PromotionIcons::Loading() {
  PruneAside();
  return State().loading;
}
int PromotionIcons::Waiting() { return static_cast<int>(State().waiting.size()); }
