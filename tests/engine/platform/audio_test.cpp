/*
 * Builds WAV files in memory and clip assets from inline JSON, then checks the parser, the path
 * rule for clip files and playback. A test drives a MusicSource or the UiSoundPlayer, and the
 * recording backend behind them keeps a list of event strings to compare with. The backend, the UI
 * mute state and the listener volume are shared by the whole process, so the fixture resets them
 * before each of its tests. Playback time is moved on by hand, by passing seconds to
 * Audio::Update. One test swaps in the SDL mixer instead and puts the default backend back at its
 * end.
 */
#include "engine/platform/audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/base/errors.h"
#include "engine/platform/haptics.h"
#include "engine/content/resources.h"

namespace {

// RIFF integers are little-endian, so the lowest byte goes first whatever the host: 16 is written
// as the bytes 16, 0, 0, 0.
void PutU32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

// The defaults describe a valid file: 8000 frames a second at 2 bytes a frame give the 16000 data
// bytes. Nothing recomputes one field from another, so a test that changes channels must also set
// a blockAlign that fits, unless the mismatch is what it wants.
struct WavShape {
    uint16_t format = 1, channels = 1, blockAlign = 2, bits = 16;
    uint32_t rate = 8000;
    uint32_t dataBytes = 16000;  // one second
    int32_t declaredData = -1;   // a size field that lies, when set
    bool formatFirst = true;
    bool extraChunk = false;  // an odd-sized chunk before the data (padding must be skipped)
};

std::string MakeWav(const WavShape& w) {
    std::string fmt = "fmt ";
    // The size of the six fields below: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    PutU32(fmt, 16);
    PutU16(fmt, w.format);
    PutU16(fmt, w.channels);
    PutU32(fmt, w.rate);
    PutU32(fmt, w.rate * w.blockAlign);
    PutU16(fmt, w.blockAlign);
    PutU16(fmt, w.bits);
    std::string extra;
    if (w.extraChunk) {
        extra = "LIST";
        // Four bytes follow a declared size of 3, because RIFF pads odd chunks to an even offset
        // without counting the pad. A reader that moves on by 3 would look for the next chunk one
        // byte early and miss the data.
        PutU32(extra, 3);
        extra += "abc";
        extra.push_back('\0');
    }
    std::string data = "data";
    // Only the written size changes. The payload keeps its dataBytes, so a larger declared value
    // points past the end of the string.
    PutU32(data, w.declaredData >= 0 ? static_cast<uint32_t>(w.declaredData) : w.dataBytes);
    data += std::string(w.dataBytes, '\0');
    // The extra chunk goes in only with the format first; in the other order it is left out.
    std::string body = "WAVE" + (w.formatFirst ? fmt + extra + data : data + fmt);
    std::string out = "RIFF";
    // The RIFF size counts all that follows it, from the WAVE tag on, so the body must be complete
    // before this is written.
    PutU32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

// The name is pasted into the JSON unescaped, so it must not contain quotes or backslashes. The
// result is null if the asset turns out not to be an AudioClip.
qf::AudioClipRef Clip(const std::string& name, float length) {
    auto asset = qf::Resources::FromText(
        R"({"type":"AudioClip","file":"Audio/)" + name + R"(.wav","length":)" + std::to_string(length) + "}",
        "Audio/" + name);
    return std::dynamic_pointer_cast<const qf::AudioClip>(asset);
}

// Every test gets a fresh recording backend and an unmuted UI player.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        qf::Audio::SetBackend(nullptr);
        qf::UiSoundPlayer::UnmuteAll();
        qf::AudioListener::SetVolume(1);
        // Fetched after SetBackend, since the pointer belongs to the backend now installed.
        // Clearing comes last so that nothing the resets may have recorded shows up in the event
        // lists, which some tests compare whole.
        rec = qf::Audio::recording();
        ASSERT_NE(rec, nullptr);
        rec->ClearEvents();
    }
    void TearDown() override { qf::Audio::SetBackend(nullptr); }
    // Refers to the backend from SetUp. A test that installs another one must ask
    // Audio::recording() again.
    qf::NullAudioBackend* rec = nullptr;
};

TEST(AudioClipTest, ReadsLengthAndLayoutOfWellFormedFiles) {
    WavShape stereo;
    stereo.channels = 2;
    stereo.blockAlign = 4;
    // Two 16-bit channels make a frame of 4 bytes, so a second takes 32000 bytes and half of it
    // 16000, which is 4000 frames.
    stereo.dataBytes = 8000 * 4 / 2;  // half a second
    stereo.extraChunk = true;
    qf::WavInfo info = qf::WavInfo::Parse(MakeWav(stereo), "music/theme.wav");
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.sampleRate, 8000);
    EXPECT_EQ(info.frames, 4000);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
}

TEST(AudioClipTest, RefusesMalformedFiles) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    WavShape lying;
    // Far more than the 16000 bytes present, yet still positive as an int32_t, where a negative
    // value would mean unset.
    lying.declaredData = 1 << 30;
    WavShape dataFirst;
    dataFirst.formatFirst = false;
    WavShape zeroRate;
    zeroRate.rate = 0;
    WavShape badAlign;
    // One channel of 16 bits needs a block of 2 bytes, so 3 contradicts the other fields.
    badAlign.blockAlign = 3;
    WavShape compressed;
    compressed.format = 2;
    WavShape noChannels;
    noChannels.channels = 0;
    std::string truncated = MakeWav(WavShape{});
    // The RIFF header takes 12 bytes and the chunk header 8, which leaves 10 of the 16 format
    // bytes.
    truncated.resize(30);
    const Case cases[] = {
        {"empty", ""},
        {"not riff", "JUNKJUNKJUNKJUNK"},
        {"data size past the end", MakeWav(lying)},
        {"data before format", MakeWav(dataFirst)},
        {"zero sample rate", MakeWav(zeroRate)},
        {"block size not matching", MakeWav(badAlign)},
        {"compressed samples", MakeWav(compressed)},
        {"no channels", MakeWav(noChannels)},
        {"cut inside the format chunk", truncated},
    };
    for (const Case& c : cases) EXPECT_THROW(qf::WavInfo::Parse(c.bytes, "x.wav"), qf::FormatError) << c.what;
    EXPECT_THROW(qf::WavInfo::Read("/no/such/file.wav"), qf::IOError);
}

// The shipped clip assets declare the length of the file they name.
TEST(AudioClipTest, ShippedMusicClipsMatchTheirFiles) {
    qf::Resources::SetRoot(std::string(QF_SOURCE_DIR) + "/assets");
    for (const char* name : {"main_scene_bgm", "battle_bgm", "win_bgm", "defeat_bgm"}) {
        auto clip = qf::Resources::Load<qf::AudioClip>(std::string("Audio/") + name);
        ASSERT_NE(clip, nullptr) << name;
        std::string file = qf::ClipFilePath(*clip);
        ASSERT_FALSE(file.empty()) << name;
        qf::WavInfo info = qf::WavInfo::Read(file);
        EXPECT_FLOAT_EQ(clip->length(), info.length) << name;
        // Two empty files would also agree on their length, so equality alone is not enough.
        EXPECT_GT(info.length, 0.5f);
    }
}

TEST(AudioClipTest, ClipFilesMustStayUnderTheResourcesRoot) {
    qf::Resources::SetRoot("/srv/assets");
    auto clip = [](const char* file) {
        return std::dynamic_pointer_cast<const qf::AudioClip>(qf::Resources::FromText(
            std::string(R"({"type":"AudioClip","file":")") + file + R"(","length":1})", "Audio/x"));
    };
    EXPECT_EQ(qf::ClipFilePath(*clip("Audio/x.wav")), "/srv/assets/Audio/x.wav");
    // A refused path comes back as an empty string, the same for an absolute path, a climb out of
    // the root and an empty name.
    EXPECT_EQ(qf::ClipFilePath(*clip("/etc/passwd")), "");
    EXPECT_EQ(qf::ClipFilePath(*clip("../secret.wav")), "");
    EXPECT_EQ(qf::ClipFilePath(*clip("")), "");
}

TEST_F(AudioTest, LoopingMusicKeepsPlayingAndOnceEndsAfterItsLength) {
    qf::MusicSource source;
    source.SetClip(Clip("theme", 2));
    source.SetLoop(true);
    source.Play();
    // Five times the length of the clip, so only a looping voice can still be playing.
    qf::Audio::Update(10);
    EXPECT_TRUE(source.isPlaying());

    source.SetClip(Clip("fanfare", 1.5f));
    source.SetLoop(false);
    source.Play();
    qf::Audio::Update(1);
    EXPECT_TRUE(source.isPlaying());
    // The total is now 1.6 seconds, past the 1.5 of the clip.
    qf::Audio::Update(0.6f);
    EXPECT_FALSE(source.isPlaying());
    // The number is the voice, which stays 0 for both clips. The list is compared whole, so
    // changing the clip and reaching its end must add no events.
    EXPECT_EQ(rec->events(), (std::vector<std::string>{"play 0 theme loop", "play 0 fanfare once"}));
}

TEST_F(AudioTest, StopSilencesAtOnceAndPlayWithoutClipDoesNothing) {
    qf::MusicSource source;
    source.Play();
    EXPECT_TRUE(rec->events().empty());
    source.SetClip(Clip("theme", 2));
    source.Play();
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(rec->events().back(), "stop 0");
}

TEST_F(AudioTest, VolumeIsClampedAndSourcesOwnSeparateVoices) {
    qf::MusicSource a, b;
    a.SetClip(Clip("a", 1));
    b.SetClip(Clip("b", 1));
    a.Play();
    b.Play();
    EXPECT_NE(a.voice(), b.voice());
    a.SetVolume(3);
    EXPECT_FLOAT_EQ(a.volume(), 1);
    b.SetVolume(-1);
    // Read from the backend, which shows that the clamped value also reaches a voice that is
    // already playing.
    EXPECT_FLOAT_EQ(rec->VolumeOf(b.voice()), 0);
    a.SetVolume(0.7f);
    EXPECT_FLOAT_EQ(rec->VolumeOf(a.voice()), 0.7f);
}

TEST_F(AudioTest, SourceMovesToANewlyInstalledBackend) {
    qf::MusicSource source;
    source.SetClip(Clip("theme", 2));
    source.SetLoop(true);
    source.Play();
    qf::Audio::SetBackend(nullptr);
    EXPECT_FALSE(source.isPlaying());  // the new backend never heard of it
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(qf::Audio::recording()->events().back(), "play 0 theme loop");
}

TEST_F(AudioTest, UiSoundPlayerMutesAndUnmutesAllSounds) {
    auto click = Clip("click", 0.1f);
    qf::UiSoundPlayer::Play(click);
    qf::UiSoundPlayer::MuteAll();
    EXPECT_TRUE(qf::UiSoundPlayer::isMuted());
    qf::UiSoundPlayer::Play(click);
    qf::UiSoundPlayer::UnmuteAll();
    qf::UiSoundPlayer::Play(click);
    qf::UiSoundPlayer::Play(nullptr);
    // Four plays leave two events: the one made while muted is dropped, not held back until the
    // unmute, and the null clip records nothing.
    EXPECT_EQ(rec->events(), (std::vector<std::string>{"effect click", "effect click"}));
}

TEST_F(AudioTest, ListenerVolumeCarriesOverToANewBackend) {
    qf::AudioListener::SetVolume(0.6f);
    EXPECT_FLOAT_EQ(rec->masterVolume(), 0.6f);
    qf::Audio::SetBackend(nullptr);
    EXPECT_FLOAT_EQ(qf::Audio::recording()->masterVolume(), 0.6f);
    EXPECT_FLOAT_EQ(qf::AudioListener::volume(), 0.6f);
}

// Runs the real mixer on SDL's dummy audio driver (no device needed); skipped where SDL cannot open even that.
TEST(SdlAudioBackendTest, PlaysAndStopsAShippedClip) {
    // The last argument keeps a driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto backend = qf::CreateSdlAudioBackend();
    if (!backend) GTEST_SKIP() << "SDL audio could not start here";
    qf::Audio::SetBackend(std::move(backend));
    EXPECT_EQ(qf::Audio::backend().name(), "sdl");
    {
        // The inner scope ends the source before the backend it plays on is replaced.
        qf::MusicSource source;
        qf::Resources::SetRoot(std::string(QF_SOURCE_DIR) + "/assets");
        source.SetClip(qf::Resources::Load<qf::AudioClip>("Audio/battle_bgm"));
        source.SetLoop(true);
        source.Play();
        EXPECT_TRUE(source.isPlaying());
        source.Stop();
        EXPECT_FALSE(source.isPlaying());
        source.SetClip(Clip("missing", 1));  // a file that is not there is a warning, not a crash
        source.Play();
        EXPECT_FALSE(source.isPlaying());
    }
    qf::Audio::SetBackend(nullptr);
}

TEST(HapticsTest, TracksInitialisation) {
    qf::Haptics::Initialize();
    EXPECT_TRUE(qf::Haptics::isInitialized());
    qf::Haptics::Release();
    EXPECT_FALSE(qf::Haptics::isInitialized());
}

}  // namespace
