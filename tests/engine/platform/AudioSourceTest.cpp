// Audio sources on the headless device: clip lengths from headers, playing for a clip's length on
// the engine clock, looping, several sources at once, and stopping with the object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/AudioSource.h"
#include "tests/support/EngineFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as RIFF files store numbers: 16 becomes 10 00 00 00 in hex.
void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Copies exactly four characters without a terminator, so the tag must be at least four long,
// counting the space in "fmt ".
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A PCM WAV of silence; an odd-sized chunk before "fmt " checks that chunks are walked with padding.
Bytes Wav(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits, std::uint32_t frames,
          bool extraChunk = false) {
  // Bytes for one frame across all channels: 2 channels of 8 bits give 2, 1 channel of 16 bits
  // gives 2 as well.
  const std::uint32_t blockAlign = channels * bits / 8u;
  const std::uint32_t dataSize = frames * blockAlign;
  Bytes b;
  PutTag(b, "RIFF");
  Put32(b, 0);  // filled in below
  PutTag(b, "WAVE");
  if (extraChunk) {
    PutTag(b, "LIST");
    // The length counts the 3 data bytes but not the pad byte. A reader that ignores the padding
    // would look for the next chunk one byte too early and miss "fmt ".
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});  // 3 bytes and the pad byte
  }
  PutTag(b, "fmt ");
  Put32(b, 16);
  // Format 1 is plain PCM, whose format chunk has the 16 bytes announced above.
  Put16(b, 1);
  Put16(b, channels);
  Put32(b, rate);
  // The byte rate, the number that the size of the data is divided by to get a length in seconds.
  Put32(b, rate * blockAlign);
  Put16(b, static_cast<std::uint16_t>(blockAlign));
  Put16(b, bits);
  PutTag(b, "data");
  Put32(b, dataSize);
  b.resize(b.size() + dataSize, 0);
  // The RIFF size leaves out its own tag and size field, 8 bytes, and is known only once
  // everything else has been written, so it is patched in at offset 4.
  const auto riff = static_cast<std::uint32_t>(b.size() - 8);
  for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
  return b;
}

// Builds a clip from bytes in memory. The path serves as its name in log messages, which the tests
// on malformed clips look for.
std::shared_ptr<eng::AudioClip> Clip(Bytes bytes, const std::string& path) {
  auto clip = std::make_shared<eng::AudioClip>(std::move(bytes));
  clip->SetPath(path);
  return clip;
}

class AudioSourceTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Comes after the base SetUp, so that loads in these tests find the shipped sounds.
    eng::Resources::SetRoot(test::SourceResources());
  }
  // A clip that is not found is recorded as a failure but still returned as null, so callers that
  // read from it directly depend on the file being there.
  std::shared_ptr<eng::AudioClip> Load(const std::string& path) {
    auto clip = eng::Resources::Load<eng::AudioClip>(path);
    EXPECT_NE(clip, nullptr) << path;
    return clip;
  }
  // An empty path leaves the source without a clip, and without an object given a new one is
  // created. Passing the same object repeatedly puts several sources on it.
  eng::AudioSource* Source(const std::string& clipPath, bool loop = false, eng::GameObject* go = nullptr) {
    if (go == nullptr) go = eng::GameObject::Create("speaker");
    auto* s = go->AddComponent<eng::AudioSource>();
    s->clip = clipPath.empty() ? nullptr : Load(clipPath);
    s->loop = loop;
    return s;
  }
  // The cast is unchecked: it holds only while the current device is a RecordingAudioDevice.
  eng::RecordingAudioDevice& device() { return static_cast<eng::RecordingAudioDevice&>(eng::Audio()); }
  // The device's log as text, newest last. Starting a voice writes "voice", the path, 1 or 0 for
  // looping, and the volume; stopping writes "voicestop" and a volume change "voicevolume".
  const std::vector<std::string>& history() { return eng::Audio().history(); }
};

// Reference lengths as ogginfo reports them.
struct ShippedLength {
  const char* path;
  double seconds;
};

class ShippedClipLength : public AudioSourceTest, public ::testing::WithParamInterface<ShippedLength> {};

TEST_P(ShippedClipLength, ReadFromTheVorbisHeaders) {
  auto clip = Load(GetParam().path);
  ASSERT_NE(clip, nullptr);
  // The reference lengths have three decimals, so 2 ms leaves room for their rounding.
  EXPECT_NEAR(clip->length(), GetParam().seconds, 0.002);
  EXPECT_TRUE(log_->Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Sounds, ShippedClipLength,
                         ::testing::Values(ShippedLength{"sound/0", 0.110}, ShippedLength{"sound/1", 0.130},
                                           ShippedLength{"sound/2", 1.899}, ShippedLength{"sound/bgm0", 38.399},
                                           ShippedLength{"sound/bgm1", 32.000}));

TEST(AudioClipLength, GeneratedWavIsDataOverByteRate) {
  // 22050 frames at 44100 a second make half a second. The second file has 12000 frames at 8000 a
  // second, 1.5 s, and also carries the odd chunk that must be stepped over.
  EXPECT_DOUBLE_EQ(eng::AudioClip::MeasureLength(Wav(44100, 1, 16, 22050)), 0.5);
  EXPECT_DOUBLE_EQ(eng::AudioClip::MeasureLength(Wav(8000, 2, 8, 12000, true)), 1.5);
  // A data chunk whose size runs past the end counts only the bytes that are there.
  Bytes cut = Wav(1000, 1, 8, 1000);
  // Guards the erase below, which would be undefined on a shorter buffer. The header still claims
  // 1000 bytes at 1000 a second, but only 500 remain, hence 0.5 s.
  ASSERT_GT(cut.size(), 500u);
  cut.erase(cut.end() - 500, cut.end());
  EXPECT_DOUBLE_EQ(eng::AudioClip::MeasureLength(cut), 0.5);
}

struct Malformed {
  const char* name;
  Bytes bytes;
};

// The first n bytes, or all of them when the input is shorter.
Bytes Head(const Bytes& b, std::size_t n) {
  return Bytes(b.begin(), b.begin() + static_cast<long>(std::min(n, b.size())));
}

TEST_F(AudioSourceTest, MalformedClipsMeasureZeroWithOneErrorEach) {
  const Bytes ogg = Load("sound/0")->bytes();
  Bytes noRate = ogg;
  // An Ogg page header is 27 bytes followed by a segment table whose length is in byte 26, so this
  // is where the first packet starts.
  const std::size_t packet = 27 + ogg[26];
  // In the first Vorbis packet the type byte, the word "vorbis", the version and the channel count
  // fill bytes 0 to 11, and the sample rate follows in bytes 12 to 15. A zero rate would otherwise
  // end up as a divisor.
  for (int i = 12; i < 16; ++i) noRate[packet + i] = 0;
  Bytes noFmt = Wav(44100, 1, 16, 100);
  noFmt[12] = 'x';  // "fmt " renamed: the byte rate is unknown
  // The cuts fall at chosen places: 20 bytes end inside the 27 byte page header, packet + 30 ends
  // right after the first Vorbis packet, 36 ends just before the "data" tag, and 10 ends within
  // "WAVE". Overwriting packet + 1 spoils the first letter of "vorbis".
  const std::vector<Malformed> cases = {
      {"empty", {}},
      {"noise", Bytes(300, 0xA5)},
      {"ogg-page-cut", Head(ogg, 20)},
      {"ogg-headers-only", Head(ogg, packet + 30)},
      {"ogg-not-vorbis",
       [&] {
         Bytes b = ogg;
         b[packet + 1] = 'X';
         return b;
       }()},
      {"ogg-rate-zero", noRate},
      {"wav-no-fmt", noFmt},
      {"wav-no-data", Head(Wav(44100, 1, 16, 0), 36)},
      {"riff-cut", Head(Wav(44100, 1, 16, 10), 10)},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so the count below belongs to this clip alone.
    log_->Clear();
    auto clip = Clip(c.bytes, std::string("bad/") + c.name);
    EXPECT_EQ(clip->length(), 0.0) << c.name;
    // Asked a second time on purpose: the answer stays zero and no second error may be logged.
    EXPECT_EQ(clip->length(), 0.0) << c.name;
    ASSERT_EQ(log_->Count(eng::LogType::Error), 1) << c.name;
    EXPECT_TRUE(log_->HasError(std::string("Sound bad/") + c.name + " has no length")) << c.name;
  }
}

TEST_F(AudioSourceTest, MalformedClipPlaysAsFinishedAtOnce) {
  auto* s = Source("");
  s->clip = Clip(Bytes(64, 7), "bad/noise");
  s->Play();
  // With a length of zero the sound is over as soon as it starts, so a source with a bad clip
  // never hangs in the playing state.
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(log_->HasError("Sound bad/noise has no length"));
}

TEST_F(AudioSourceTest, PlaysForTheClipsLengthOnTheEngineClock) {
  auto* s = Source("sound/2");  // 1.899 s
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(history().back(), "voice sound/2 0 1");
  // 1.8 s is just short of the clip's 1.899 s, and another 0.15 s passes its end.
  RunSeconds(1.8);
  EXPECT_TRUE(s->isPlaying());
  RunSeconds(0.15);
  EXPECT_FALSE(s->isPlaying());
  // Played again, it starts over.
  s->Play();
  RunSeconds(1.0);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayWhilePlayingRestartsFromTheStart) {
  auto* s = Source("sound/2");
  s->Play();
  RunSeconds(1.5);
  s->Play();
  // 1.5 s and 1.0 s together exceed the length of 1.899 s, so it still plays only because the
  // second Play began again. The count of one shows that the earlier voice was replaced and not
  // left running beside it.
  RunSeconds(1.0);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(device().voiceCount(), 1);
}

TEST_F(AudioSourceTest, LoopingPlaysUntilStopped) {
  auto* s = Source("sound/0", true);
  s->Play();
  EXPECT_EQ(history().back(), "voice sound/0 1 1");
  // Over 45 times the clip's 0.110 s, so only looping can keep it playing.
  RunSeconds(5.0);
  EXPECT_TRUE(s->isPlaying());
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(history().back(), "voicestop sound/0");
  EXPECT_EQ(device().voiceCount(), 0);
}

TEST_F(AudioSourceTest, SeveralSourcesPlayAtOnceAndEndOnTheirOwn) {
  auto* go = eng::GameObject::Create("mixer");
  auto* shortOne = Source("sound/0", false, go);
  auto* longOne = Source("sound/2", false, go);
  auto* music = Source("sound/bgm0", true, go);
  auto* again = Source("sound/0", false, go);  // the same clip twice is two voices
  for (auto* s : {shortOne, longOne, music, again}) s->Play();
  EXPECT_EQ(device().voiceCount(), 4);
  for (auto* s : {shortOne, longOne, music, again}) EXPECT_TRUE(s->isPlaying());
  // Long enough for the two 0.110 s voices to end, but not for the 1.899 s one.
  RunSeconds(0.5);
  EXPECT_FALSE(shortOne->isPlaying());
  EXPECT_FALSE(again->isPlaying());
  EXPECT_TRUE(longOne->isPlaying());
  EXPECT_TRUE(music->isPlaying());
  // Stopping one leaves the others alone.
  longOne->Stop();
  EXPECT_TRUE(music->isPlaying());
  // Only the music is left: voices that ended and the one that was stopped no longer count.
  EXPECT_EQ(device().voiceCount(), 1);
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsSources) {
  auto* go = eng::GameObject::Create("speaker");
  auto* music = Source("sound/bgm1", true, go);
  Source("sound/2", false, go)->Play();
  music->Play();
  eng::Destroy(go);
  RunFrames(1);
  EXPECT_EQ(device().voiceCount(), 0);
  // This clip loops and could not have ended by itself. The whole history is searched because two
  // sources stop here and the test does not fix their order.
  EXPECT_NE(std::find(history().begin(), history().end(), "voicestop sound/bgm1"), history().end());
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakePlaysAgainFromTheStart) {
  auto* s = Source("sound/2");
  s->Play();
  RunSeconds(1.5);
  // Deactivating stops the voice instead of pausing it, so its position is lost.
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(device().voiceCount(), 0);
  s->gameObject()->SetActive(true);  // playOnAwake: a fresh start
  // Together with the 1.5 s before, this would be past the end at 1.899 s, so still playing proves
  // the fresh start.
  RunSeconds(1.0);
  EXPECT_TRUE(s->isPlaying());
  // With the flag off, enabling the component again must stay silent.
  s->playOnAwake = false;
  s->SetEnabled(false);
  s->SetEnabled(true);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ADisabledSourceOrOneWithoutAClipPlaysNothing) {
  auto* s = Source("sound/0");
  s->SetEnabled(false);
  // Compared at the end of the test: neither the disabled source nor the one without a clip may
  // have sent anything to the device.
  const std::size_t before = history().size();
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(log_->Has(eng::LogType::Warning, "cannot play"));
  auto* empty = Source("");
  empty->Play();
  EXPECT_FALSE(empty->isPlaying());
  EXPECT_EQ(history().size(), before);
}

TEST_F(AudioSourceTest, PausedTimeDoesNotCount) {
  auto* s = Source("sound/2");
  s->Play();
  RunSeconds(1.0);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  // Longer than the whole clip, so counting paused time would end it here.
  RunSeconds(5.0);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  // The whole device held (the app in the background) stops the clock as well.
  eng::Audio().PauseAll(true);
  RunSeconds(5.0);
  eng::Audio().PauseAll(false);
  // Only 1.0 + 0.8 = 1.8 s have been played, under 1.899; the 0.2 s below take it to 2.0 and past
  // the end.
  RunSeconds(0.8);
  EXPECT_TRUE(s->isPlaying());
  RunSeconds(0.2);
  EXPECT_FALSE(s->isPlaying());
  // A sound that has run out is neither playing nor paused, even though it was paused earlier.
  EXPECT_FALSE(s->isPaused());
}

TEST_F(AudioSourceTest, AVoicePausedOnItsOwnStaysPausedWhenTheDeviceResumes) {
  auto* s = Source("sound/2");
  s->Play();
  s->Pause();
  eng::Audio().PauseAll(true);
  eng::Audio().PauseAll(false);
  // The source's own pause outlasts the device's, so these 3 s, more than the clip's length, must
  // not count.
  RunSeconds(3.0);
  EXPECT_TRUE(s->isPaused());
  s->UnPause();
  RunSeconds(1.0);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMuteReachThePlayingVoiceOnce) {
  auto* s = Source("sound/bgm0", true);
  s->volume = 0.5f;
  s->Play();
  EXPECT_EQ(history().back(), "voice sound/bgm0 1 0.5");
  s->mute = true;
  RunFrames(3);
  // Three frames with mute on give a single volume line: the device hears about changes, not about
  // every frame.
  EXPECT_EQ(std::count(history().begin(), history().end(), "voicevolume sound/bgm0 0"), 1);
  EXPECT_TRUE(s->isPlaying());  // muted sound plays on
  s->mute = false;
  s->volume = 2.0f;  // held to full
  // A changed volume reaches the voice when a frame runs, not at the assignment.
  RunFrames(1);
  EXPECT_EQ(history().back(), "voicevolume sound/bgm0 1");
}

TEST_F(AudioSourceTest, AVoiceOfAnotherDeviceIsNotTouched) {
  auto* s = Source("sound/bgm0", true);
  s->Play();
  // The running voice belongs to the device that was current at Play. After the switch the source
  // reports nothing playing, and its Stop must send nothing to the new device.
  eng::RecordingAudioDevice other;
  eng::SetAudioDevice(&other);
  EXPECT_FALSE(s->isPlaying());
  s->Stop();
  EXPECT_TRUE(other.history().empty());
  // The replacement is a local object, so it has to be taken out of use before it goes out of
  // scope.
  eng::SetAudioDevice(nullptr);
}

TEST_F(AudioSourceTest, PrefabsNameItAndItsFields) {
  auto c = eng::ComponentRegistry::Create("AudioSource");
  // Also fails when the registry does not know the name and gives back null.
  ASSERT_NE(dynamic_cast<eng::AudioSource*>(c.get()), nullptr);
  eng::FieldCollector fields;
  // The component reports its fields to the collector, and the names are compared as text. Extra
  // fields are allowed, but renaming one of the five listed breaks this test.
  c->Fields(fields);
  std::vector<std::string> names;
  for (const auto& slot : fields.slots) names.emplace_back(slot.name);
  for (const char* name : {"clip", "loop", "volume", "mute", "playOnAwake"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

}  // namespace
