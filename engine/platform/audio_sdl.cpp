// The desktop audio backend over SDL2_mixer. Music sources take reserved channels; UI sounds use the others.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/audio.h"
#include "engine/base/log.h"

namespace qf {

namespace {

// A voice number is also its mixer channel: voices use 0 to 7, effects 8 to 15.
constexpr int kVoiceChannels = 8;
constexpr int kEffectChannels = 8;

int MixVolume(float v) {
    // Negative values must not get through, because Mix_Volume treats them as a query and changes
    // nothing.
    if (!(v > 0)) return 0;
    if (v >= 1) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(v * static_cast<float>(MIX_MAX_VOLUME)));
}

class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend() : used_(kVoiceChannels, false) {}

    ~SdlAudioBackend() override {
        // The order matters: channels stop before the chunks they read are freed, and the chunks
        // go before the mixer closes.
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string_view name() const override { return "sdl"; }

    int OpenVoice() override {
        for (int i = 0; i < kVoiceChannels; ++i)
            if (!used_[static_cast<size_t>(i)]) {
                used_[static_cast<size_t>(i)] = true;
                return i;
            }
        // With all eight voices taken, MusicSource::Play does nothing and asks again on its next
        // call, so this warning can repeat.
        Log::Warning("audio: no free music channel");
        return -1;
    }

    void CloseVoice(int voice) override {
        if (!Valid(voice)) return;
        Mix_HaltChannel(voice);
        used_[static_cast<size_t>(voice)] = false;
    }

    void Play(int voice, const AudioClip& clip, bool loop, float volume) override {
        if (!Valid(voice)) return;
        Mix_Chunk* chunk = Chunk(clip);
        if (!chunk) return;
        Mix_Volume(voice, MixVolume(volume));
        // The loop argument counts repeats after the first pass: -1 is endless, 0 plays once.
        if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) < 0)
            Log::Warning("audio: cannot play '" + clip.path() + "': " + Mix_GetError());
    }

    void Stop(int voice) override {
        if (Valid(voice)) Mix_HaltChannel(voice);
    }

    void SetVolume(int voice, float volume) override {
        if (Valid(voice)) Mix_Volume(voice, MixVolume(volume));
    }

    bool IsPlaying(int voice) const override { return Valid(voice) && Mix_Playing(voice) != 0; }

    void PlayEffect(const AudioClip& clip, float volume) override {
        Mix_Chunk* chunk = Chunk(clip);
        if (!chunk) return;
        int channel = Mix_PlayChannel(-1, chunk, 0);  // reserved channels are never picked here
        // The channel is known only after the start, and it keeps the volume of its previous
        // effect, so the volume is set each time. When every effect channel is busy the result is
        // -1 and the effect is dropped silently.
        if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
    }

    void SetMasterVolume(float volume) override { Mix_MasterVolume(MixVolume(volume)); }

private:
    bool Valid(int voice) const { return voice >= 0 && voice < kVoiceChannels && used_[static_cast<size_t>(voice)]; }

    // Chunks are cached by path, so clips naming the same file share one. The map owns them until
    // the backend is destroyed; callers must not free the pointer, and a file changed on disk is
    // not reloaded.
    Mix_Chunk* Chunk(const AudioClip& clip) {
        std::string path = ClipFilePath(clip);
        if (path.empty()) {
            Log::Warning("audio: clip '" + clip.path() + "' names no file under the resources root");
            return nullptr;
        }
        auto it = chunks_.find(path);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            Log::Warning("audio: cannot load '" + path + "': " + Mix_GetError());
            return nullptr;  // not cached, so a file that appears later is still played
        }
        chunks_.emplace(path, chunk);
        return chunk;
    }

    std::vector<bool> used_;
    std::map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no audio device (") + SDL_GetError() + "), sound is off");
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("audio: cannot open the audio device (") + Mix_GetError() + "), sound is off");
        // Undoes the successful init above, since no backend will exist to do it in its
        // destructor.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kVoiceChannels + kEffectChannels);
    // Keeps the first eight channels out of the automatic choice PlayEffect relies on. The
    // channels must be allocated first.
    Mix_ReserveChannels(kVoiceChannels);
    return std::make_unique<SdlAudioBackend>();
}

}  // namespace qf
