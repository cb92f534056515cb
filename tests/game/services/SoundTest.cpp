/*
 * Checks sound playback and its on/off switches by looking at two records: the audio device's
 * history of commands and the switch keys in the store. SoundManager runs with one switch for
 * everything, with two separate switches, or with split switches that also understand stores
 * written under the single switch. Init reads the switches, so stored values must be in place
 * before it runs, and UseSplitSwitches comes after Init. The last part covers SoundManagerExtends,
 * which passes sounds to a plugin and reports the ones it cannot load.
 */
#include <gtest/gtest.h>

#include "engine/assets/AudioClip.h"
#include "engine/platform/AudioDevice.h"
#include "game/services/SoundClassify.h"
#include "game/services/SoundManager.h"
#include "game/services/SoundManagerExtends.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

using Se = SoundClassify::SeType;
using Bgm = SoundClassify::BGMType;

class SoundTest : public test::ShellTest {
 protected:
  // Initialises the manager on the first call in a test. The argument counts just then: after
  // sound(false), a plain sound() returns the same manager still in two-switch mode.
  SoundManager& sound(bool oneToggle = true) {
    SoundManager* s = SoundManager::inst();
    if (!initialised) {
      s->Init(oneToggle);
      initialised = true;
    }
    return *s;
  }
  // The device's commands as text lines, such as "music sound/bgm0 1 1", "oneshot sound/1 1" or
  // "stop", so tests can check what was played without listening.
  const std::vector<std::string>& history() { return eng::Audio().history(); }
  bool initialised = false;
};

// The numbers in the paths start at 0 while the names start at 1, so Click1 is "sound/0" and BGM2
// is "sound/bgm1".
TEST(SoundClassifyTest, IdentifiersToPaths) {
  EXPECT_EQ(SoundClassify::SePath(Se::Click1), "sound/0");
  EXPECT_EQ(SoundClassify::SePath(Se::Click2), "sound/1");
  EXPECT_EQ(SoundClassify::SePath(Se::Win), "sound/2");
  EXPECT_EQ(SoundClassify::BGMPath(Bgm::BGM1), "sound/bgm0");
  EXPECT_EQ(SoundClassify::BGMPath(Bgm::BGM2), "sound/bgm1");
}

// Loads the real files, so a missing or empty clip fails here. The limits, 0.01 seconds for
// effects and 5 for music, are lower bounds and not exact lengths.
TEST_F(SoundTest, ShippedClipsLoadAndHaveALength) {
  for (Se s : {Se::Click1, Se::Click2, Se::Win}) {
    auto clip = SoundClassify::GetSe(s);
    ASSERT_NE(clip, nullptr) << SoundClassify::SePath(s);
    EXPECT_GT(SoundSource::ClipLength(*clip), 0.01);
  }
  for (Bgm b : {Bgm::BGM1, Bgm::BGM2}) {
    auto clip = SoundClassify::GetBGM(b);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(SoundSource::ClipLength(*clip), 5.0);
  }
}

TEST_F(SoundTest, OneSwitchTurnsMusicOffAndRestartsIt) {
  EXPECT_TRUE(sound().IsOpenSe());
  EXPECT_TRUE(sound().IsOpenBGM());
  sound().PlayBgm(Bgm::BGM1);
  EXPECT_EQ(history().back(), "music sound/bgm0 1 1");
  sound().IsOpenSe(false);
  // The default of -1 tells a key that was never written from one that holds 0.
  EXPECT_EQ(engine().store().GetInt("Zemlo_IsOpenSe", -1), 0);
  EXPECT_EQ(history().back(), "stop");
  sound().IsOpenSe(true);
  EXPECT_EQ(engine().store().GetInt("Zemlo_IsOpenSe", -1), 1);
  // Switching on repeats the music command without a new PlayBgm, so the manager must remember the
  // tune.
  EXPECT_EQ(history().back(), "music sound/bgm0 1 1");
}

TEST_F(SoundTest, InOneSwitchModeTheMusicSwitchIsTheEffectsSwitch) {
  sound().IsOpenBGM(false);
  EXPECT_FALSE(sound().IsOpenSe());
  EXPECT_EQ(engine().store().GetInt("Zemlo_IsOpenSe", -1), 0);
  // In this mode the music's own key must stay unwritten; the effects key speaks for both.
  EXPECT_FALSE(engine().store().HasKey("Zemlo_IsOpenBGM"));
}

// With effects off, PlaySe must return before it creates a source or sends a command, so both ses
// and the history stay as they were.
TEST_F(SoundTest, EffectsOffPlaysNothingAndMakesNoSource) {
  sound().IsOpenSe(false);
  const size_t before = history().size();
  sound().PlaySe(Se::Click1);
  EXPECT_TRUE(sound().ses.empty());
  EXPECT_EQ(history().size(), before);
}

// Three effects that sound together need three sources. Once they have ended, the next effect
// takes the first free one and the count stays at 3, so the pool grows with the overlap and not
// with the number of plays.
TEST_F(SoundTest, OverlappingEffectsGetTheirOwnSourcesAndFinishedOnesAreReused) {
  sound().PlaySe(Se::Win);
  sound().PlaySe(Se::Win);
  sound().PlaySe(Se::Click1);
  ASSERT_EQ(sound().ses.size(), 3u);
  SoundSource* first = sound().ses[0].get();
  const double winLength = SoundSource::ClipLength(*SoundClassify::GetSe(Se::Win));
  // The tenth of a second on top makes sure the first source has really finished, or Click2 would
  // need a fourth.
  RunSeconds(winLength + 0.1);
  EXPECT_FALSE(first->isPlaying());
  sound().PlaySe(Se::Click2);
  EXPECT_EQ(sound().ses.size(), 3u);
  EXPECT_EQ(first->clip, SoundClassify::GetSe(Se::Click2));
  EXPECT_EQ(history().back(), "oneshot sound/1 1");
}

// A request made while sound is off sends nothing to the device but is kept, and switching on
// starts it.
TEST_F(SoundTest, MusicAskedForWhileOffStartsWhenSwitchedOn) {
  sound().IsOpenSe(false);
  const size_t before = history().size();
  sound().PlayBgm(Bgm::BGM2);
  EXPECT_EQ(history().size(), before);
  EXPECT_EQ(sound().requestedBgm(), Bgm::BGM2);
  sound().IsOpenSe(true);
  EXPECT_EQ(history().back(), "music sound/bgm1 1 1");
}

TEST_F(SoundTest, SeparateSwitchesKeepMusicSilentWhileEffectsPlay) {
  // Must be the first use of sound() in this test, because it chooses the two-switch mode.
  sound(false).IsOpenBGM(false);
  EXPECT_EQ(engine().store().GetInt("Zemlo_IsOpenBGM", -1), 0);
  EXPECT_TRUE(sound().IsOpenSe());
  sound().PlayBgm(Bgm::BGM1);
  sound().PlaySe(Se::Click1);
  EXPECT_EQ(history().back(), "oneshot sound/0 1");
  // rfind with position 0 matches at the start of the line alone, so this says that no line begins
  // with "music".
  for (const auto& line : history()) EXPECT_NE(line.rfind("music", 0), 0u) << line;
}

TEST_F(SoundTest, StoredSwitchesAreReadAtInit) {
  engine().store().SetInt("Zemlo_IsOpenSe", 0);
  engine().store().SetInt("Zemlo_IsOpenBGM", 7);  // anything but 1 is off
  SoundManager* s = SoundManager::inst();
  s->Init(false);
  EXPECT_FALSE(s->IsOpenSe());
  EXPECT_FALSE(s->IsOpenBGM());
  EXPECT_TRUE(s->gameObject()->dontDestroyOnLoad());
  EXPECT_TRUE(s->bgm->loop);
}

// Loading and playing each log an error, which makes two.
TEST_F(SoundTest, PluginPlayerWithoutAPluginReportsEverySoundMissing) {
  auto& ext = SoundManagerExtends::inst();
  ext.ReloadSound("click");
  ext.PlaySound("click", 1.0f);
  EXPECT_EQ(log_->Count(eng::LogType::Error), 2);
  EXPECT_TRUE(log_->HasError("找不到对应音频,soundName=click"));
}

TEST_F(SoundTest, PluginPlayerLoadsOnceAndPlaysById) {
  std::vector<std::string> calls;
  // The load callback gets the file name and returns an id, with -1 for failure; the play callback
  // receives that id. The third slot is left null.
  SoundManagerExtends::SetPlugin({[&](const std::string& f) {
                                    calls.push_back("load " + f);
                                    return f == "gone.mp3" ? -1 : 4;
                                  },
                                  [&](int id, float) { calls.push_back("play " + std::to_string(id)); }, nullptr});
  auto& ext = SoundManagerExtends::inst();
  ext.ReloadSound("pop");
  ext.ReloadSound("pop");
  ext.ReloadSound("gone");
  ext.PlaySound("pop", 0.5f);
  // ".mp3" is added to the name, the second load of "pop" is answered without asking the plugin,
  // and the sound plays by the id 4 that loading returned.
  EXPECT_EQ(calls, (std::vector<std::string>{"load pop.mp3", "load gone.mp3", "play 4"}));
  EXPECT_TRUE(log_->HasError("找不到对应音频,soundName=gone"));
}

// Separate switches read what the store holds: an older store's one switch sets both, the two keys
// once written, and the one switch again when a one-switch build changed it since.
TEST_F(SoundTest, SplitSwitchesReadOldAndNewStores) {
  // The old key should equal "effects or music on" as worked out from the two new keys. With 0, 1,
  // 0 the new keys say on and the old one off, so a one-switch build wrote last and both go off;
  // 1, 0, 0 is the reverse and both go on. If either new key is absent, the old key decides.
  const struct {
    const char* what;
    int oldKey, sfx, music;  // -1: absent
    bool effects, musicOn;
  } cases[] = {
      {"fresh store", -1, -1, -1, true, true},
      {"old store, sound off", 0, -1, -1, false, false},
      {"old store, sound on", 1, -1, -1, true, true},
      {"split, music off", 1, 1, 0, true, false},
      {"split, effects off", 1, 0, 1, false, true},
      {"split, both off", 0, 0, 0, false, false},
      {"one-switch build turned sound off since", 0, 1, 0, false, false},
      {"one-switch build turned sound on since", 1, 0, 0, true, true},
      {"only one new key", 0, 1, -1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& store = engine().store();
    store.DeleteAll();
    // -1 leaves the key absent, which is not the same case as a stored 0.
    auto put = [&](const char* key, int v) {
      if (v >= 0) store.SetInt(key, v);
    };
    put("Zemlo_IsOpenSe", c.oldKey);
    put("Zemlo_IsOpenSfx", c.sfx);
    put("Zemlo_IsOpenMusic", c.music);
    SoundManager& s = sound(false);
    // sound(false) initialises in the first pass alone, so each row calls Init again to read its
    // own keys before the split is applied.
    s.Init(false);
    s.UseSplitSwitches();
    EXPECT_EQ(s.IsOpenSe(), c.effects);
    EXPECT_EQ(s.IsOpenBGM(), c.musicOn);
  }
}

// Each change writes its key and keeps the one switch at "any sound on", for a one-switch build.
TEST_F(SoundTest, SplitSwitchesActAloneAndKeepTheOneSwitchKeySensible) {
  SoundManager& s = sound(false);
  s.UseSplitSwitches();
  auto& store = engine().store();
  s.PlayBgm(Bgm::BGM1);
  ASSERT_TRUE(s.bgm->isPlaying());
  s.IsOpenSe(false);
  EXPECT_TRUE(s.bgm->isPlaying()) << "effects off leaves the music";
  EXPECT_EQ(store.GetInt("Zemlo_IsOpenSfx", -1), 0);
  EXPECT_EQ(store.GetInt("Zemlo_IsOpenMusic", -1), 1);
  // Music is still on, so the one switch stays at 1. It drops to 0 below when music goes off as
  // well, and returns to 1 as soon as music is back.
  EXPECT_EQ(store.GetInt("Zemlo_IsOpenSe", -1), 1);
  const std::size_t before = history().size();
  s.PlaySe(Se::Click1);
  EXPECT_EQ(history().size(), before) << "no effect plays while effects are off";
  s.IsOpenBGM(false);
  EXPECT_FALSE(s.bgm->isPlaying());
  EXPECT_EQ(store.GetInt("Zemlo_IsOpenMusic", -1), 0);
  EXPECT_EQ(store.GetInt("Zemlo_IsOpenSe", -1), 0);
  // Split mode keeps music under "Zemlo_IsOpenMusic"; the key of the plain two-switch mode must
  // not appear.
  EXPECT_FALSE(store.HasKey("Zemlo_IsOpenBGM"));
  s.IsOpenBGM(true);
  EXPECT_TRUE(s.bgm->isPlaying());
  EXPECT_EQ(store.GetInt("Zemlo_IsOpenSe", -1), 1);
}

}  // namespace
