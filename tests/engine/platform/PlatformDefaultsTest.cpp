/*
 * Checks the process-wide services the engine falls back on when the app installs none: an audio
 * device and a platform that write requests down as text, the web address check, the data folder
 * and the static input queue. The tests reach them through global accessors such as eng::Audio()
 * and compare the recorded lines. ResetProcessState puts this shared state back to its defaults,
 * so some tests call it midway to check that nothing outlives it.
 */
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::Input;
using eng::PointerInput;
using eng::PointerPhase;

class PlatformDefaultsTest : public test::EngineTest {};

// A request becomes one line, in call order: a name, then the clip's path and numbers if it has
// them. PlayMusic(clip, true, 1) reads "music Sounds/click 1 1", since true prints as 1, and
// PauseAll's argument picks between "pause" and "resume".
TEST_F(PlatformDefaultsTest, SilentAudioRecordsEveryRequest) {
  auto clip = std::make_shared<eng::AudioClip>(std::vector<std::uint8_t>{1, 2, 3});
  clip->SetPath("Sounds/click");
  eng::Audio().PlayOneShot(clip, 0.5f);
  eng::Audio().PlayMusic(clip, true, 1);
  eng::Audio().SetMusicVolume(0.25f);
  eng::Audio().PauseAll(true);
  eng::Audio().PauseAll(false);
  eng::Audio().StopMusic();
  // A null clip is still recorded, with "-" where the path would stand.
  eng::Audio().PlayOneShot(nullptr, 1);
  EXPECT_EQ(eng::Audio().history(),
            (std::vector<std::string>{"oneshot Sounds/click 0.5", "music Sounds/click 1 1", "musicvolume 0.25", "pause",
                                      "resume", "stop", "oneshot - 1"}));
  // A fresh process state forgets it.
  eng::ResetProcessState();
  EXPECT_TRUE(eng::Audio().history().empty());
}

TEST_F(PlatformDefaultsTest, SetDeviceReplacesTheDefaultUntilReset) {
  eng::RecordingAudioDevice mine;
  // Only the address is handed over and mine lives on the stack, so the reset below must detach it
  // before the test returns.
  eng::SetAudioDevice(&mine);
  eng::Audio().StopMusic();
  EXPECT_EQ(mine.history().size(), 1u);
  eng::ResetProcessState();
  EXPECT_NE(&eng::Audio(), &mine);
}

TEST_F(PlatformDefaultsTest, DefaultPlatformRecordsAndTakesTheLanguageOverride) {
  EXPECT_EQ(eng::Device().SystemLanguage(), "zh-CN");
  eng::SetSystemLanguageOverride("en");
  EXPECT_EQ(eng::Device().SystemLanguage(), "en");
  eng::Device().Vibrate(40);
  EXPECT_TRUE(eng::Device().OpenURL("https://example.com/a"));
  eng::Device().Share("hello", "https://example.com");
  EXPECT_EQ(eng::Device().requests(), (std::vector<std::string>{"vibrate 40", "openurl https://example.com/a",
                                                                "share hello https://example.com"}));
  eng::ResetProcessState();
  EXPECT_EQ(eng::Device().SystemLanguage(), "zh-CN");
  EXPECT_TRUE(eng::Device().requests().empty());
}

struct UrlCase {
  const char* url;
  bool web;
};

class WebUrls : public ::testing::TestWithParam<UrlCase> {};

TEST_P(WebUrls, OnlyHttpAndHttpsWithoutSpaces) { EXPECT_EQ(eng::IsWebUrl(GetParam().url), GetParam().web); }

// The scheme is matched without regard to case. An IPv4 address or a bracketed IPv6 address will
// do as host, but a percent escape will not, even %61, which stands for a plain letter. Port 8080
// passes while 99999, above the 65535 a port can hold, fails. A query may follow the host without
// a slash.
INSTANTIATE_TEST_SUITE_P(
    Platform, WebUrls,
    ::testing::Values(UrlCase{"https://example.com/x?y=1", true}, UrlCase{"HTTP://EXAMPLE.COM", true},
                      UrlCase{"market://details?id=a.b", false}, UrlCase{"file:///etc/passwd", false},
                      UrlCase{"javascript:alert(1)", false}, UrlCase{"https://", false}, UrlCase{"https://a b", false},
                      UrlCase{"https://a\nb", false}, UrlCase{"", false}, UrlCase{"-https://a", false},
                      // a real host or nothing: no empty host, no user part
                      UrlCase{"http:///etc/passwd", false}, UrlCase{"http://@evil.example/", false},
                      UrlCase{"http://user:pw@example.com/", false}, UrlCase{"http://:80/", false},
                      UrlCase{"http://example.com:99999/", false}, UrlCase{"http://a..b/", false},
                      UrlCase{"http://127.0.0.1:8080/x", true}, UrlCase{"http://[::1]:8080/", true},
                      UrlCase{"http://example.com?q", true}, UrlCase{"http://ex%61mple.com/", false}));

TEST(DefaultDataDir, FollowsXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied because the setenv calls below may invalidate the pointer getenv returned.
  const std::string keep = oldXdg ? oldXdg : "";
  // The last argument 1 lets setenv overwrite; with 0 a value already set would stay and decide
  // the result.
  setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(eng::DefaultDataDir("zemlo"), std::filesystem::path("/tmp/xdg/zemlo"));
  setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
  setenv("HOME", "/home/tester", 1);
  EXPECT_EQ(eng::DefaultDataDir("zemlo"), std::filesystem::path("/home/tester/.local/share/zemlo"));
  if (oldXdg) setenv("XDG_DATA_HOME", keep.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}

TEST_F(PlatformDefaultsTest, InputQueuesPointersAndLatchesKeysPerFrame) {
  // Pushes change the held state at once, while the events also wait in the queue: finger 3 reads
  // as down at its latest position (15, 25) before TakePointers is called.
  Input::PushPointer({3, PointerPhase::Down, {10, 20}});
  Input::PushPointer({3, PointerPhase::Move, {15, 25}});
  EXPECT_TRUE(Input::pointerDown(3));
  EXPECT_FALSE(Input::pointerDown(0));
  EXPECT_EQ(Input::pointerPosition(3), glm::vec2(15, 25));
  Input::PushPointer({3, PointerPhase::Up, {16, 26}});
  EXPECT_FALSE(Input::pointerDown(3));
  const auto taken = Input::TakePointers();
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[1].phase, PointerPhase::Move);
  EXPECT_TRUE(Input::TakePointers().empty());

  Input::PushKey(eng::KeyInput::Back);
  EXPECT_FALSE(Input::GetKeyDown(eng::KeyInput::Back));  // not before its frame begins
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown(eng::KeyInput::Back));
  EXPECT_TRUE(Input::GetKeyDown(eng::KeyInput::Back));  // all frame long
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetKeyDown(eng::KeyInput::Back));
}

TEST_F(PlatformDefaultsTest, ObserverSeesInputAndPauseInOrder) {
  std::vector<int> kinds;
  // The observer runs as things are pushed, and a change of the pause state reaches it too, as
  // Background or Foreground.
  Input::SetObserver([&](const eng::InputEvent& e) { kinds.push_back(static_cast<int>(e.kind)); });
  Input::PushPointer({0, PointerPhase::Down, {1, 1}});
  Input::PushKey(eng::KeyInput::Back);
  Input::SetApplicationPaused(true);
  EXPECT_TRUE(engine().applicationPaused());
  Input::SetApplicationPaused(false);
  EXPECT_FALSE(engine().applicationPaused());
  using K = eng::InputEvent::Kind;
  EXPECT_EQ(kinds, (std::vector<int>{static_cast<int>(K::Pointer), static_cast<int>(K::Key),
                                     static_cast<int>(K::Background), static_cast<int>(K::Foreground)}));
  // The reset also drops the observer, so the next key leaves kinds at four entries; the lambda
  // refers to this local vector and must not outlive it.
  eng::ResetProcessState();
  Input::PushKey(eng::KeyInput::Back);
  EXPECT_EQ(kinds.size(), 4u);
  EXPECT_EQ(Input::screenHeight(), 1280);
}

}  // namespace
