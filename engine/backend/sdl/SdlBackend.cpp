/*
 * Opens the window, renderer, sound and device services, registers the last three as the engine's
 * current ones, and turns SDL's event queue into engine input. PumpEvents drains the queue through
 * Handle, which pushes pointers, wheel turns and keys into Input and passes pause changes on
 * through SetPaused. Scripted pointers join the same queue, so they take the path of a real mouse.
 * The scale and height that RefreshSize stores convert between SDL's window points with y down and
 * the engine's drawable pixels with y up, so they must be current before a pointer is converted.
 * NextFrameDelta stamps the frame start that EndFrame later measures from.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/backend/render/SdlRenderer.h"
#include "engine/backend/sdl/SdlMixerDevice.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"

namespace eng {

SdlBackend::SdlBackend() = default;

// Each global registration is withdrawn only while it still points at this backend's object, so a
// replacement set by someone else stays in place. This comes before the resets, or the globals
// would dangle. The renderer goes before its window and the video subsystem last, since each
// depends on the next. The checks also let this clean up after an Init that stopped halfway.
SdlBackend::~SdlBackend() {
  if (renderer_ && CurrentRenderer() == renderer_.get()) SetCurrentRenderer(nullptr);
  if (audio_ && &Audio() == audio_.get()) SetAudioDevice(nullptr);
  if (platform_ && &Device() == platform_.get()) SetPlatform(nullptr);
  renderer_.reset();
  audio_.reset();
  platform_.reset();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlBackend::Init(const BackendOptions& options) {
  // A touch is a finger, not also a mouse click; keep our own pointer per finger.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // With this hint Android's back button arrives as an SDLK_AC_BACK key event, which Handle maps
  // to KeyInput::Back, instead of SDL letting the system close the activity.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("SDL could not start: ") + SDL_GetError());
    return false;
  }
  videoStarted_ = true;

  int w = std::max(1, options.width);
  int h = std::max(1, options.height);
  SDL_Rect usable;
  // The 1.0 in the minimum means a window is only ever shrunk. For 720 x 1280 in a usable area of
  // 1920 x 1040, the height gives 0.92 * 1040 / 1280 = 0.7475 and the width about 2.53, so the
  // window becomes 538 x 957.
  if (options.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // Leave room for the title bar; keep the shape.
    const double scale = std::min({1.0, 0.92 * usable.h / h, 0.95 * usable.w / w});
    w = std::max(1, static_cast<int>(std::lround(w * scale)));
    h = std::max(1, static_cast<int>(std::lround(h * scale)));
  }
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  // The place the player left the window in, while a display still has room for it.
  if (options.place && OnADisplay(*options.place)) {
    x = options.place->x;
    y = options.place->y;
    w = options.place->width;
    h = options.place->height;
  }
  window_ = SDL_CreateWindow(options.title.c_str(), x, y, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    Log::Error(std::string("SDL could not open a window: ") + SDL_GetError());
    return false;
  }
  renderer_ = SdlRenderer::ForWindow(window_, options.vsync);
  if (!renderer_) return false;
  SetCurrentRenderer(renderer_.get());
  // The size and scale are read from the renderer, so this has to follow its creation.
  RefreshSize();

  // Sound is optional: when no device opens, audio_ stays null and Init still succeeds, unlike a
  // missing window or renderer.
  if (options.audio) {
    audio_ = SdlMixerDevice::Open();
    if (audio_) SetAudioDevice(audio_.get());
  }
  platform_ = std::make_unique<SdlPlatform>();
  SetPlatform(platform_.get());

  // Starts the clock here, so the first NextFrameDelta measures from the end of Init and not from
  // counter zero.
  lastCounter_ = SDL_GetPerformanceCounter();
  return true;
}

Renderer* SdlBackend::renderer() { return renderer_.get(); }
AudioDevice* SdlBackend::audio() { return audio_.get(); }
Platform* SdlBackend::platform() { return platform_.get(); }

// Takes the drawable size from the renderer, or the window's size in points when that is not
// positive. A 360 x 640 point window with 720 x 1280 pixels gives a scale of 2 on both axes; a
// window size of zero gives 1, which avoids dividing by zero.
void SdlBackend::RefreshSize() {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (renderer_) {
    pw = renderer_->width();
    ph = renderer_->height();
  }
  if (pw <= 0 || ph <= 0) {
    pw = ww;
    ph = wh;
  }
  width_ = pw;
  height_ = ph;
  pixelsPerPointX_ = ww > 0 ? static_cast<float>(pw) / ww : 1.f;
  pixelsPerPointY_ = wh > 0 ? static_cast<float>(ph) / wh : 1.f;
  Input::SetScreenSize(width_, height_);
}

// Minimising and losing focus can both report the same pause, so only a real change reaches the
// sound device and Input.
void SdlBackend::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (audio_) audio_->PauseAll(paused);
  Input::SetApplicationPaused(paused);
}

// Returns the pointer id a finger already holds. An unknown finger gets a new id if allocate is
// set, else -1.
int SdlBackend::FingerPointer(long long fingerId, bool allocate) {
  auto it = fingers_.find(fingerId);
  if (it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // The lowest id no finger holds, so the first finger is pointer 0 as on a phone.
  int id = 0;
  // The map is ordered by finger id, not pointer id, so the scan restarts after each clash. With
  // finger 5 on pointer 1 and finger 7 on pointer 0, id 0 clashes with 7, then id 1 with 5, and
  // the third pass settles on 2.
  for (bool taken = true; taken; ) {
    taken = false;
    for (auto& [f, p] : fingers_)
      if (p == id) {
        taken = true;
        ++id;
        break;
      }
  }
  fingers_[fingerId] = id;
  return id;
}

namespace {
// The desktop keys that move through a screen, by their SDL key.
std::optional<KeyInput> NavigationKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_PAGEUP: return KeyInput::PageUp;
    case SDLK_PAGEDOWN: return KeyInput::PageDown;
    case SDLK_HOME: return KeyInput::Home;
    case SDLK_END: return KeyInput::End;
    case SDLK_UP: return KeyInput::Up;
    case SDLK_DOWN: return KeyInput::Down;
    case SDLK_LEFT: return KeyInput::Left;
    case SDLK_RIGHT: return KeyInput::Right;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: return KeyInput::Confirm;
    case SDLK_DELETE:
    case SDLK_BACKSPACE: return KeyInput::Delete;
    default: return std::nullopt;
  }
}
}  // namespace

bool SdlBackend::Handle(const SDL_Event& e) {
  // With a scale of 2 and a height of 1280, a mouse at (90, 160) becomes (180, 960).
  auto pushMouse = [&](PointerPhase phase, int x, int y) {
    PointerInput p;
    p.pointerId = 0;
    p.phase = phase;
    p.position = {static_cast<float>(x) * pixelsPerPointX_, static_cast<float>(height_) - static_cast<float>(y) * pixelsPerPointY_};
    Input::PushPointer(p);
  };
  // Only a Down may claim a pointer id, so a move or lift of a finger whose press was not seen is
  // dropped. SDL gives finger positions as fractions of the window, hence the scaling by the
  // drawable size and not by pixels per point.
  auto pushFinger = [&](PointerPhase phase, const SDL_TouchFingerEvent& f) {
    const int id = FingerPointer(static_cast<long long>(f.fingerId), phase == PointerPhase::Down);
    if (id < 0) return;
    PointerInput p;
    p.pointerId = id;
    p.phase = phase;
    p.position = {f.x * static_cast<float>(width_), (1.f - f.y) * static_cast<float>(height_)};
    Input::PushPointer(p);
    // Freed only after the Up is pushed, so the next finger down can take this id again.
    if (phase == PointerPhase::Up) fingers_.erase(static_cast<long long>(f.fingerId));
  };

  switch (e.type) {
    case SDL_QUIT:
      return false;
    case SDL_APP_WILLENTERBACKGROUND:
      SetPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(false);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          RefreshSize();
          exposed_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
          exposed_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          SetPaused(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          exposed_ = true;
          SetPaused(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SetPaused(false);
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
        Input::PushKey(KeyInput::Back);
      else if (!e.key.repeat && e.key.keysym.sym == SDLK_F2)
        Input::PushKey(KeyInput::DebugOverlay);
      else if (const std::optional<KeyInput> key = NavigationKey(e.key.keysym.sym))
        // A held page or arrow key repeats as a player expects; a held Enter confirms once.
        if (!e.key.repeat || *key != KeyInput::Confirm) Input::PushKey(*key);
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // A flipped wheel reports its deltas with the opposite sign; multiplying by -1 brings both
      // settings to one direction.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      int x = 0, y = 0;
      // The position comes from SDL's mouse state, in window points, and is converted as in
      // pushMouse.
      SDL_GetMouseState(&x, &y);
      WheelInput w;
      w.position = {static_cast<float>(x) * pixelsPerPointX_, static_cast<float>(height_) - static_cast<float>(y) * pixelsPerPointY_};
      w.delta = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
      Input::PushWheel(w);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = true;
      pushMouse(PointerPhase::Down, e.button.x, e.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      // A release counts only after a press seen here, so each Up pushed for the mouse has its
      // Down.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      pushMouse(PointerPhase::Up, e.button.x, e.button.y);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // Moves are pushed whether or not a button is held, so hovering reaches Input too.
      pushMouse(PointerPhase::Move, e.motion.x, e.motion.y);
      break;
    case SDL_FINGERDOWN:
      pushFinger(PointerPhase::Down, e.tfinger);
      break;
    case SDL_FINGERMOTION:
      pushFinger(PointerPhase::Move, e.tfinger);
      break;
    case SDL_FINGERUP:
      pushFinger(PointerPhase::Up, e.tfinger);
      break;
    default:
      break;
  }
  return true;
}

void SdlBackend::InjectPointer(const PointerInput& p) {
  // The inverse of pushMouse in Handle: drawable pixels with y up to window points with y down.
  const int x = static_cast<int>(std::lround(p.position.x / pixelsPerPointX_));
  const int y = static_cast<int>(std::lround((static_cast<float>(height_) - p.position.y) / pixelsPerPointY_));
  SDL_Event e;
  // Fields not set below, such as the timestamp, must not hold stack garbage.
  SDL_zero(e);
  const Uint32 window = window_ != nullptr ? SDL_GetWindowID(window_) : 0;
  if (p.phase == PointerPhase::Move) {
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    // Mouse 0 is not SDL_TOUCH_MOUSEID, so Handle does not filter the event out.
    e.motion.which = 0;
    e.motion.state = injectedDown_ ? SDL_BUTTON_LMASK : 0;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = x - injectedX_;
    e.motion.yrel = y - injectedY_;
  } else {
    // Any phase other than Move and Down is sent as a release of the left button.
    const bool down = p.phase == PointerPhase::Down;
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    injectedDown_ = down;
  }
  injectedX_ = x;
  injectedY_ = y;
  if (SDL_PushEvent(&e) < 0) Log::Error(std::string("SDL refused a scripted pointer event: ") + SDL_GetError());
}

bool SdlBackend::TakeExposed() {
  const bool exposed = exposed_;
  exposed_ = false;
  return exposed;
}

void SdlBackend::WaitForInput(double seconds) {
  // The event stays queued for PumpEvents.
  SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000.0));
}

// In a usable area of 1920 x 1040 at the origin, a 538 x 957 window fits at y = 60 (bottom 1017)
// but not at y = 100 (bottom 1057). A window straddling two displays fits neither.
bool SdlBackend::OnADisplay(const WindowPlace& place) {
  if (place.width <= 0 || place.height <= 0) return false;
  const int displays = SDL_GetNumVideoDisplays();
  for (int i = 0; i < displays; ++i) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(i, &usable) != 0) continue;
    if (place.x >= usable.x && place.y >= usable.y && place.x + place.width <= usable.x + usable.w &&
        place.y + place.height <= usable.y + usable.h)
      return true;
  }
  return false;
}

// Gives position and size in window points, the units Init hands back to SDL_CreateWindow. A
// maximised, fullscreen or minimised window yields nothing, as its current bounds are not the ones
// to reopen with.
std::optional<WindowPlace> SdlBackend::Place() const {
  if (window_ == nullptr) return std::nullopt;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED))
    return std::nullopt;
  WindowPlace p;
  SDL_GetWindowPosition(window_, &p.x, &p.y);
  SDL_GetWindowSize(window_, &p.width, &p.height);
  return p;
}

bool SdlBackend::Resize(int width, int height) {
  if (window_ == nullptr || width <= 0 || height <= 0) return false;
  // Sizes are drawable pixels, the window takes points.
  const int w = std::max(1, static_cast<int>(std::lround(width / pixelsPerPointX_)));
  const int h = std::max(1, static_cast<int>(std::lround(height / pixelsPerPointY_)));
  SDL_SetWindowSize(window_, w, h);
  // The window system answers in its own time; wait for it (a little), so the new size holds from
  // this frame on, as it does headless. Its size event still follows and changes nothing more.
  const Uint64 deadline = SDL_GetTicks64() + 2000;
  for (;;) {
    // Gathers events without removing them, so they are still there for PumpEvents.
    SDL_PumpEvents();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if ((ww == w && wh == h) || SDL_GetTicks64() > deadline) break;
    SDL_Delay(5);
  }
  // Reads back whatever size the window really has, which after the deadline may differ from the
  // one asked for.
  RefreshSize();
  return true;
}

// A quit request does not stop the loop; the events queued behind it are still handled.
bool SdlBackend::PumpEvents() {
  SDL_Event e;
  bool running = true;
  while (SDL_PollEvent(&e))
    if (!Handle(e)) running = false;
  return running;
}

double SdlBackend::NextFrameDelta() {
  const unsigned long long now = SDL_GetPerformanceCounter();
  const double dt = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  frameStart_ = now;
  return dt;
}

// Relies on NextFrameDelta having stamped frameStart_ for this frame. At a target of 30 the budget
// is 33.3 ms, so a frame that took 10 ms waits 23 ms, the fraction being cut off. A rate of zero
// or less means no limit.
void SdlBackend::EndFrame(int targetFrameRate) {
  // Vsync paces presenting already; this only holds back a rate below the display's.
  if (targetFrameRate <= 0) return;
  const double budget = 1.0 / targetFrameRate;
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
  if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
}

std::unique_ptr<Backend> MakeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace eng
