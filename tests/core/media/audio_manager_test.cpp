// Music by bus events, the music and sound switches, and the vibration switch, on the recording audio backend.
#include "core/media/audio_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/framework/event_dictionary.h"
#include "core/media/game_vibrate_manager.h"
#include "core/framework/quillfray_events.h"
#include "engine/frame/engine.h"
#include "engine/platform/haptics.h"
#include "engine/content/kv_store.h"
#include "engine/base/log.h"
#include "engine/content/scene.h"
#include "support/startup_test_support.h"

namespace {

// Runs the audio and vibration managers against a backend that records calls, with the shipped
// settings and an in-memory store. A test usually starts the manager, broadcasts a bus event and
// then asks the recorder which clip the manager's voice holds.
class AudioManagerTest : public ::testing::Test {
protected:
    // The backend and the mute state are reset apart from the world, so that one test cannot leak
    // them into the next. The recorder is fetched last because it belongs to the backend just set.
    void SetUp() override {
        qf::ResetWorld();
        qf::Audio::SetBackend(nullptr);
        qf::UiSoundPlayer::UnmuteAll();
        rec = qf::Audio::recording();
    }
    // The world goes first, while the members below still exist: the resources root, store and log
    // capture are destroyed only after this returns.
    void TearDown() override {
        qf::ResetWorld();
        qf::Audio::SetBackend(nullptr);
        qf::UiSoundPlayer::UnmuteAll();
    }

    // A started manager, as after the start-up and the first frame.
    AudioManager& Started() {
        // Initialize alone is not a full start: the saved sound switch and the volume take effect
        // in the first frame. The recorder is then cleared so that tests see only what they cause
        // themselves.
        AudioManager& audio = AudioManager::Instance();
        audio.Initialize();
        qf::Engine::Step(1.0 / 60);
        rec->ClearEvents();
        return audio;
    }
    // Looks the clip up by the voice of the manager's own source, so sounds on other voices cannot
    // be mistaken for music.
    std::string Clip(AudioManager& audio) { return rec->ClipOf(audio.audioController().get()->voice()); }
    bool Playing(AudioManager& audio) { return audio.audioController().get()->isPlaying(); }

    ScopedResourcesRoot assets_{ShippedAssets()};
    qf::ScopedMemoryStore store_;
    qf::ScopedLogCapture log_;
    qf::NullAudioBackend* rec = nullptr;
};

TEST_F(AudioManagerTest, InitialiseAddsAStoppedSourceAndLogs) {
    AudioManager& audio = AudioManager::Instance();
    audio.Initialize();
    ASSERT_TRUE(audio.audioController().alive());
    // The source has to sit on the manager's own object.
    EXPECT_EQ(&audio.audioController().get()->object(), &audio.object());
    EXPECT_FALSE(Playing(audio));
    EXPECT_TRUE(log_->Contains(qf::LogLevel::Info, "音效加载成功"));
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Warning), 0u);
    // The volume is checked after a frame because the frame is what carries MusicVolume over to
    // the source.
    qf::Engine::Step(1.0 / 60);
    EXPECT_FLOAT_EQ(audio.MusicVolume, 0.7f);
    EXPECT_FLOAT_EQ(audio.audioController().get()->volume(), 0.7f);
}

TEST_F(AudioManagerTest, TracksFollowTheBusEvents) {
    AudioManager& audio = Started();
    EventDictionary::event_MainSceneStart.Broadcast();
    EXPECT_EQ(Clip(audio), "main_scene_bgm");
    EXPECT_TRUE(rec->LoopOf(audio.audioController().get()->voice()));
    // No stop is needed between tracks: the battle track replaces the menu track on the same
    // voice.
    EventDictionary::event_GameSceneStart.Broadcast();
    EXPECT_EQ(Clip(audio), "battle_bgm");
    EXPECT_TRUE(rec->LoopOf(audio.audioController().get()->voice()));
}

TEST_F(AudioManagerTest, WinAndDefeatPlayOnceThenSilence) {
    AudioManager& audio = Started();
    struct Case {
        CharacterGroupDict winner;
        const char* clip;
    };
    for (const Case& c : {Case{CharacterGroupDict::Player, "win_bgm"}, Case{CharacterGroupDict::Enemy, "defeat_bgm"}}) {
        // Starting the looping battle track in each round means the result track must also turn
        // looping off, not just change the clip.
        EventDictionary::event_GameSceneStart.Broadcast();
        EventDictionary::event_BattleOver.Broadcast(c.winner);
        EXPECT_EQ(Clip(audio), c.clip);
        EXPECT_FALSE(rec->LoopOf(audio.audioController().get()->voice()));
        EXPECT_TRUE(Playing(audio));
        float length = audio.audioController().get()->clip()->length();
        // Steps half a second past the end of the clip. A track left looping would still be
        // playing then and fail the check.
        for (float t = 0; t < length + 0.5f; t += 1.0f / 60) qf::Engine::Step(1.0 / 60);
        EXPECT_FALSE(Playing(audio)) << c.clip;
    }
}

TEST_F(AudioManagerTest, MusicSwitchedOffStopsAtOnceAndKeepsSilentUntilSwitchedOn) {
    AudioManager& audio = Started();
    EventDictionary::event_GameSceneStart.Broadcast();
    ASSERT_TRUE(Playing(audio));
    audio.OpenMusic(false);
    EXPECT_FALSE(Playing(audio));
    // The default of -1 separates a stored 0 from an entry that was never written.
    EXPECT_EQ(store_->GetInt("AudioManager._enableMusic", -1), 0);
    // From here on a recorded play call can only come from the three events below.
    rec->ClearEvents();
    EventDictionary::event_GameSceneStart.Broadcast();
    EventDictionary::event_MainSceneStart.Broadcast();
    EventDictionary::event_BattleOver.Broadcast(CharacterGroupDict::Player);
    EXPECT_FALSE(Playing(audio));
    // Searching backwards from position 0 makes this a prefix test: no recorded event may begin
    // with "play". It catches a track that was started and stopped again, which the check on the
    // final state would miss.
    for (const auto& e : rec->events()) EXPECT_EQ(e.rfind("play", 0), std::string::npos) << e;

    audio.OpenMusic(true);  // in any scene, switching on starts the main-menu track
    EXPECT_TRUE(Playing(audio));
    EXPECT_EQ(Clip(audio), "main_scene_bgm");
}

TEST_F(AudioManagerTest, SoundSwitchPersistsAndMutesUiSoundsAgainAtTheNextStart) {
    AudioManager& audio = Started();
    // Without an argument these calls read the switch; with one they set and store it.
    EXPECT_TRUE(audio.OpenMusic());  // a first start: both switches on
    EXPECT_TRUE(audio.OpenAudio());
    audio.OpenAudio(false);
    EXPECT_TRUE(qf::UiSoundPlayer::isMuted());
    EXPECT_EQ(store_->GetInt("AudioManager._enableAudio", -1), 0);

    // A restart: the player is unmuted by the new process until the manager starts.
    qf::ResetWorld();
    qf::UiSoundPlayer::UnmuteAll();
    AudioManager& again = AudioManager::Instance();
    again.Initialize();
    // The stored switch is not applied by Initialize but by the first frame, so UI sounds stay
    // audible until then.
    EXPECT_FALSE(qf::UiSoundPlayer::isMuted());
    qf::Engine::Step(1.0 / 60);
    EXPECT_TRUE(qf::UiSoundPlayer::isMuted());
    EXPECT_FALSE(again.OpenAudio());
    again.OpenAudio(true);
    EXPECT_FALSE(qf::UiSoundPlayer::isMuted());
}

TEST_F(AudioManagerTest, VolumeIsClampedEveryFrame) {
    AudioManager& audio = Started();
    // MusicVolume is a plain field that accepts any number. The limit to 0..1 is applied when a
    // frame passes it on, so the tests look at the source after a step.
    audio.MusicVolume = 4;
    qf::Engine::Step(1.0 / 60);
    EXPECT_FLOAT_EQ(audio.audioController().get()->volume(), 1);
    audio.MusicVolume = -2;
    qf::Engine::Step(1.0 / 60);
    EXPECT_FLOAT_EQ(audio.audioController().get()->volume(), 0);
}

TEST_F(AudioManagerTest, DestroyedManagerLeavesTheBus) {
    Started();
    EXPECT_EQ(EventManager::Instance().ListenerCount(EventDictionary::event_BattleOver), 1u);
    qf::ResetWorld();
    // A listener left behind would let a later broadcast call into a destroyed manager.
    EXPECT_EQ(EventManager::Instance().ListenerCount(EventDictionary::event_BattleOver), 0u);
}

TEST_F(AudioManagerTest, VibrationIsOffOnAFirstStartPersistsAndTouchesNoDevice) {
    GameVibrateManager& vibrate = GameVibrateManager::Instance();
    // With nothing stored the switch reads false, the opposite of the music and sound switches,
    // which start on.
    EXPECT_FALSE(vibrate.Enabled.Get());
    // Haptics are set up in the first frame even though vibration is still off, and the reset
    // below has to shut them down again.
    qf::Engine::Step(1.0 / 60);
    EXPECT_TRUE(qf::Haptics::isInitialized());
    vibrate.Enabled.Set(true);
    EXPECT_EQ(store_->GetInt("GameVibrateManager.Enabled", -1), 1);
    EXPECT_EQ(EventManager::Instance().ListenerCount(QuillfrayEvents::event_PersonTakeDamage), 1u);
    qf::ResetWorld();
    EXPECT_FALSE(qf::Haptics::isInitialized());
    EXPECT_EQ(EventManager::Instance().ListenerCount(QuillfrayEvents::event_PersonTakeDamage), 0u);
}

TEST_F(AudioManagerTest, ATrackTheSettingsLeaveEmptyIsSilenceNotThePreviousTrack) {
    // Settings with the battle track but neither result track.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("qf_audio_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Configs");
    std::filesystem::create_directories(root / "Audio");
    // Each temporary stream closes at the end of its statement, so the file is complete before the
    // manager reads it. No wav file is written: the clip's length comes from this JSON, and the
    // run must still log no error.
    std::ofstream(root / "Audio/battle.json") << R"({"type":"AudioClip","file":"Audio/battle.wav","length":2})";
    std::ofstream(root / "Configs/AudioConfig.json")
        << R"({"type":"AudioConfig","fields":{"battleBGM":{"$asset":"Audio/battle"}}})";
    {
        ScopedResourcesRoot partial(root.string());
        AudioManager& audio = Started();
        for (CharacterGroupDict winner : {CharacterGroupDict::Player, CharacterGroupDict::Enemy}) {
            // Music must be playing before the result event, or the silence after it would prove
            // nothing.
            EventDictionary::event_GameSceneStart.Broadcast();
            ASSERT_TRUE(Playing(audio));
            EXPECT_EQ(Clip(audio), "battle");
            EventDictionary::event_BattleOver.Broadcast(winner);
            EXPECT_FALSE(Playing(audio)) << static_cast<int>(winner);
        }
        // The menu track is missing from these settings too, so its event must not start anything.
        EventDictionary::event_MainSceneStart.Broadcast();
        EXPECT_FALSE(Playing(audio));
        EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 0u);
        // Takes the manager down while the temporary root is still the active one, before the
        // directory is deleted.
        qf::ResetWorld();
    }
    // The error code overload reports a failed clean-up here instead of throwing, so it cannot
    // fail the test.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

}  // namespace
