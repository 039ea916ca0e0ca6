/*
 * Plays one music track at a time through a single audio source and applies the two stored
 * switches. Bus events reach OnMusicEvent, which picks a track method; that method takes its clip
 * from the settings asset and hands it to Play, where the music switch is checked. Initialize has
 * to come first: until then there is neither settings asset nor source, and the track methods do
 * nothing.
 */
#include "core/media/audio_manager.h"

#include <algorithm>

#include "core/config/game_config.h"
#include "core/framework/event_dictionary.h"
#include "engine/base/log.h"
#include "engine/object/object.h"

void AudioManager::OpenMusic(bool value) {
    // Stored before the track starts, because Play reads the switch back and would return early on
    // the old value. Switching on begins the main scene track, whichever track was stopped before.
    _enableMusic.Set(value);
    if (value)
        PlayMainSceneBgm();
    else
        StopMusic();
}

void AudioManager::OpenAudio(bool value) {
    _enableAudio.Set(value);
    if (value)
        qf::UiSoundPlayer::UnmuteAll();
    else
        qf::UiSoundPlayer::MuteAll();
}

void AudioManager::Play(const qf::AudioClipRef& clip, bool loop) {
    if (!OpenMusic() || !_audioController.alive()) return;
    qf::AudioSource& source = *_audioController.get();
    // A track the settings asset leaves empty is silence: the previous track must not play on in its place.
    if (!clip) {
        source.Stop();
        source.SetClip(nullptr);
        return;
    }
    source.SetClip(clip);
    source.SetLoop(loop);
    source.Play();
}

void AudioManager::PlayMainSceneBgm() {
    if (_config) Play(_config->mainSceneBGM, true);
}

void AudioManager::PlayBattleBgm() {
    if (_config) Play(_config->battleBGM, true);
}

void AudioManager::PlayGameOverBgm(CharacterGroupDict winner) {
    // A winner other than Player gets the defeat track.
    if (_config) Play(winner == CharacterGroupDict::Player ? _config->winBGM : _config->defeatBGM, false);
}

void AudioManager::StopMusic() {
    if (_audioController.alive()) _audioController.get()->Stop();
}

void AudioManager::Initialize() {
    RegisterGameSettings();
    _config = qf::Resources::Load<AudioConfig>("Configs/AudioConfig");
    if (!_config) qf::Log::Warning("no settings asset at Configs/AudioConfig: the game plays no music");
    _audioController = qf::Ref<qf::AudioSource>(&object().AddComponent<qf::AudioSource>());
    _audioController.get()->Stop();
    qf::Log::Info("音效加载成功");
}

void AudioManager::OnStart() {
    auto& bus = EventManager::Instance();
    bus.AddListener(EventDictionary::event_MainSceneStart, {this, &AudioManager::OnMusicEvent});
    bus.AddListener(EventDictionary::event_GameSceneStart, {this, &AudioManager::OnMusicEvent});
    bus.AddListener(EventDictionary::event_BattleOver, {this, &AudioManager::OnMusicEvent});
    subscribed_ = true;
    MusicVolume = 0.7f;
    // Applies a switch stored as off in an earlier run; otherwise the player would stay unmuted
    // until the next toggle.
    if (!OpenAudio()) qf::UiSoundPlayer::MuteAll();
}

void AudioManager::OnUpdate() {
    // Pushed on each update, so writing MusicVolume is enough to change the loudness; 1.4 reaches
    // the source as 1.0.
    if (_audioController.alive()) _audioController.get()->SetVolume(std::clamp(MusicVolume, 0.0f, 1.0f));
}

void AudioManager::OnDestroyed() {
    // Without a prior OnStart there are no listeners to remove.
    if (!subscribed_) return;
    auto& bus = EventManager::Instance();
    bus.RemoveListener(EventDictionary::event_MainSceneStart, {this, &AudioManager::OnMusicEvent});
    bus.RemoveListener(EventDictionary::event_GameSceneStart, {this, &AudioManager::OnMusicEvent});
    bus.RemoveListener(EventDictionary::event_BattleOver, {this, &AudioManager::OnMusicEvent});
    subscribed_ = false;
}

void AudioManager::OnMusicEvent(const EventDesc<>& eventDesc, const EventArgs& data) {
    // Events are told apart by address, so the comparison needs the EventDictionary objects
    // themselves, not copies.
    if (&eventDesc == &EventDictionary::event_MainSceneStart)
        PlayMainSceneBgm();
    else if (&eventDesc == &EventDictionary::event_GameSceneStart)
        PlayBattleBgm();
    else if (&eventDesc == &EventDictionary::event_BattleOver)
        PlayGameOverBgm(EventDictionary::event_BattleOver.GetArg1(data));
}
