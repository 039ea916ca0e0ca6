#pragma once
// Background music and the two sound switches. The main-menu and battle tracks loop; the win and defeat tracks play
// once. Tracks follow the bus (main scene start, battle scene start, battle over); the sound-effect switch mutes the
// UI sound player as a whole. Both switches are stored at once and never cached.
#include <memory>
#include <string>
#include <string_view>

#include "core/config/character_group_dict.h"
#include "core/framework/event_bus.h"
#include "core/framework/initialize.h"
#include "core/framework/pref_value.h"
#include "core/framework/singleton_base.h"
#include "engine/content/resources.h"
#include "engine/platform/audio.h"
#include "engine/platform/audio_source.h"

// The four music clips: the settings asset "Configs/AudioConfig".
class AudioConfig : public qf::Settings {
public:
    static constexpr std::string_view kTypeName = "AudioConfig";
    qf::AudioClipRef mainSceneBGM, battleBGM, winBGM, defeatBGM;

    template <class V>
    void Describe(V& v) {
        v("mainSceneBGM", mainSceneBGM);
        v("battleBGM", battleBGM);
        v("winBGM", winBGM);
        v("defeatBGM", defeatBGM);
    }
};

class AudioManager : public SingletonBase<AudioManager>, public IInitialize {
public:
    static constexpr std::string_view kTypeName = "AudioManager";

    float MusicVolume = 0;

    bool OpenMusic() const { return _enableMusic.Get(); }
    void OpenMusic(bool value);
    bool OpenAudio() const { return _enableAudio.Get(); }
    void OpenAudio(bool value);

    void PlayMainSceneBgm();
    void PlayBattleBgm();
    void PlayGameOverBgm(CharacterGroupDict winner);
    void StopMusic();

    // Loads the clips, adds the music source to this object, stops it and logs "音效加载成功".
    void Initialize() override;

    // The music source; empty until Initialize.
    qf::Ref<qf::AudioSource> audioController() const { return _audioController; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void OnMusicEvent(const EventDesc<>& eventDesc, const EventArgs& data);
    void Play(const qf::AudioClipRef& clip, bool loop);

    PrefBool _enableMusic{"AudioManager._enableMusic", true};
    PrefBool _enableAudio{"AudioManager._enableAudio", true};
    std::shared_ptr<const AudioConfig> _config;
    qf::Ref<qf::AudioSource> _audioController;
    bool subscribed_ = false;
};
