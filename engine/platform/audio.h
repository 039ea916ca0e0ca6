#pragma once
// Audio playback: clips read from WAV files, music sources (one clip at a time, looping or once), the UI sound
// player that can be muted as a whole, and the listener volume. Sound reaches the speakers through an AudioBackend;
// the default is the recording null backend, so headless runs and tests need no audio device.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/resources.h"

namespace qf {

// The layout of a WAV file's samples, read from its header chunks.
struct WavInfo {
    int32_t sampleRate = 0;
    int32_t channels = 0;
    int64_t frames = 0;  // samples per channel
    float length = 0;    // seconds

    // IOError when the file cannot be read, FormatError when it is not a PCM or float WAV file (every size is
    // checked against the file).
    static WavInfo Read(const std::string& path);
    // The same check over bytes already in memory; `path` names the file in messages.
    static WavInfo Parse(std::string_view bytes, const std::string& path);
};

// Clips are the resources' audio clip assets ({"type":"AudioClip","file":"Audio/x.wav","length":2}).
using AudioClipRef = std::shared_ptr<const AudioClip>;

// The sound file of a clip: its "file" under the resources root. Empty when the file leaves the root.
std::string ClipFilePath(const AudioClip& clip);

// Where sound goes. Voices are numbered channels that music sources own; effects are played on any free channel.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;
    virtual int OpenVoice() = 0;
    virtual void CloseVoice(int voice) = 0;
    virtual void Play(int voice, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void PlayEffect(const AudioClip& clip, float volume) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    // Time passing for backends that keep their own clock (the null backend ends clips played once).
    virtual void Advance(float seconds) { (void)seconds; }
};

// Plays nothing and records every request as a line of text, for tests and headless runs:
// "play <voice> <clip> loop|once", "stop <voice>", "volume <voice> <v>", "effect <clip>", "master <v>".
// A clip played once stops playing when Advance has moved its declared length past the start.
class NullAudioBackend : public AudioBackend {
public:
    std::string_view name() const override { return "null"; }
    int OpenVoice() override;
    void CloseVoice(int voice) override;
    void Play(int voice, const AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    void PlayEffect(const AudioClip& clip, float volume) override;
    void SetMasterVolume(float volume) override;
    void Advance(float seconds) override;

    const std::vector<std::string>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    // What a voice is doing now (empty clip name when it never played).
    std::string ClipOf(int voice) const;
    bool LoopOf(int voice) const;
    float VolumeOf(int voice) const;
    float masterVolume() const { return master_; }

private:
    struct Voice {
        bool open = false;
        bool playing = false;
        bool loop = false;
        float volume = 1;
        float remaining = 0;
        std::string clip;
    };
    const Voice* Find(int voice) const;
    std::vector<Voice> voices_;
    std::vector<std::string> events_;
    float master_ = 1;
};

// The desktop backend (SDL2_mixer). Null when no audio device can be opened; the reason is logged as a warning.
std::unique_ptr<AudioBackend> CreateSdlAudioBackend();

// The backend in use. A NullAudioBackend is installed on first use when none was set.
class Audio {
public:
    static AudioBackend& backend();
    // Installs `backend` (null installs a fresh NullAudioBackend). Music sources move to the new backend the next
    // time they are used.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The installed backend as the null backend, or null when another one is installed.
    static NullAudioBackend* recording();
    // Called once per frame with the real frame time.
    static void Update(float realDeltaSeconds);
    // Changes every time a backend is installed.
    static uint64_t generation();
};

// One playing voice: a clip, a loop flag and a volume (0..1). Play starts the clip from its beginning.
class MusicSource {
public:
    MusicSource() = default;
    ~MusicSource();
    MusicSource(const MusicSource&) = delete;
    MusicSource& operator=(const MusicSource&) = delete;

    void SetClip(AudioClipRef clip) { clip_ = std::move(clip); }
    const AudioClipRef& clip() const { return clip_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }
    // Clamped to 0..1; applied at once when the source is playing.
    void SetVolume(float volume);
    float volume() const { return volume_; }

    void Play();  // nothing without a clip
    void Stop();
    bool isPlaying() const;
    // The backend voice this source plays on (-1 before it first played), for tests.
    int voice() const { return voice_; }

private:
    int Voice();
    AudioClipRef clip_;
    bool loop_ = false;
    float volume_ = 1;
    int voice_ = -1;
    uint64_t generation_ = 0;
};

// The UI framework's sound player: button and popup sounds, muted and unmuted as a whole.
class UISoundDatabase;
class UiSoundPlayer {
public:
    static void Play(const AudioClipRef& clip, float volume = 1);  // nothing while muted or without a clip
    // A named sound of a sound database (engine/ui/sound.h); a name the database lacks plays nothing, with a warning.
    static void Play(const UISoundDatabase& database, std::string_view sound);
    // The database at "UI/Sounds/<database>".
    static void Play(std::string_view database, std::string_view sound);
    static void MuteAll();
    static void UnmuteAll();
    static bool isMuted();
};

// The volume of everything heard (0..1).
class AudioListener {
public:
    static float volume();
    static void SetVolume(float volume);
};

}  // namespace qf
