/*
 * Brings a window in by sliding its content panel while counted input blocks are held. DoPlay
 * shows the window, puts the old top back over it and hands the rest to the Slide coroutine, which
 * swaps the order a frame later and starts the tween. The play record travels with the coroutine
 * and the tween's finish event, and EndPlay closes it on success and failure alike. The list of
 * plays is shared, so both can still use it if the transition object goes first.
 */
#include "game/ui/transition/WindowTf_Move.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenPosition.h"
#include "game/shell/ReducedMotion.h"
#include "game/shell/ThreadAsynManager.h"
#include "game/ui/input/UtilsUGUI.h"
#include "game/ui/list/KelPanel.h"
#include "game/ui/transition/WindowTransformManager.h"
#include "game/ui/window/Window.h"
#include "game/ui/window/WindowManager.h"

struct WindowTf_Move::PlayState {
  std::function<void()> onEnd;
  eng::Ref<eng::TweenPosition> tween;
  bool done = false;
};

namespace {
using Plays = std::vector<std::shared_ptr<WindowTf_Move::PlayState>>;

// The done flag makes a second call harmless, so one BeginBlock is matched by one EndBlock. The
// play leaves the list and releases its block before onEnd runs, so an end action that starts
// another slide sees settled counts.
void EndPlay(Plays& plays, const std::shared_ptr<WindowTf_Move::PlayState>& play) {
  if (play->done) return;
  play->done = true;
  plays.erase(std::remove(plays.begin(), plays.end(), play), plays.end());
  WindowTransformManager::inst().EndBlock();
  if (play->onEnd) play->onEnd();
}

// Ends every play whose slide ran on this tween, oldest first.
void EndPlaysOf(const std::shared_ptr<Plays>& plays, const eng::TweenPosition* tw) {
  // Collected into a copy first, because EndPlay erases from the list and an end action may add to
  // it.
  Plays ending;
  for (const auto& p : *plays)
    if (p->tween.get() == tw) ending.push_back(p);
  for (const auto& p : ending) EndPlay(*plays, p);
}

eng::Routine Slide(eng::Ref<Window> win, std::shared_ptr<WindowTf_Move::PlayState> play, std::shared_ptr<Plays> plays,
                   glm::vec3 from, glm::vec3 to, float duration) {
  co_await eng::NextFrame{};
  // The window may have been destroyed during the frame waited; the play must still end or its
  // block would stay.
  if (!win) {
    EndPlay(*plays, play);
    co_return;
  }
  WindowManager::inst().SetTopUnExcuteShowTop(win.get());
  KelPanel* panel = win->contentPanel.get();
  if (panel == nullptr) {
    eng::Log::Error("Window " + win->objectName() + " has no KelPanel to slide");
    EndPlay(*plays, play);
    co_return;
  }
  panel->transform()->SetLocalPosition(from);
  eng::TweenPosition* tw = eng::TweenPosition::Begin(panel->gameObject(), duration, to);
  play->tween = tw;
  UtilsUGUI::SetTweenFinishEvent(tw, [plays, tw] { EndPlaysOf(plays, tw); });
}
}  // namespace

int WindowTf_Move::playingCount() const { return static_cast<int>(plays_->size()); }

void WindowTf_Move::DoPlay(Window* win) {
  WindowManager& wm = WindowManager::inst();
  // Read before Show, which makes win the top window.
  Window* previous = wm.topWindow();
  win->Show();
  if (previous == nullptr || previous == win) {
    ExcuteOnEnd();
    return;
  }
  wm.SetTopUnExcuteShowTop(previous);
  auto play = std::make_shared<PlayState>();
  play->onEnd = OnEnd;
  plays_->push_back(play);
  WindowTransformManager::inst().BeginBlock();
  ThreadAsynManager* host = ThreadAsynManager::inst();
  if (host == nullptr) {
    EndPlay(*plays_, play);
    return;
  }
  // With less motion the window is simply there at the next frame, in the same order of events (a
  // tween of no length would end before its finish event is set, so it gets a moment's).
  const bool calm = ReducedMotion::On();
  // A later play overwrites ienum, so it holds the latest slide's handle.
  ienum = host->StartCoroutine(Slide(win, play, plays_, calm ? to : from, to, calm ? 0.001f : duration));
}
