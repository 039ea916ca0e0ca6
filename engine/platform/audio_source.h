#pragma once
// A component that plays one clip at a time on its own voice: the music source of a scene object.
#include "engine/platform/audio.h"
#include "engine/object/component.h"
#include "engine/frame/time.h"

namespace qf {

class AudioSource : public Component {
public:
    static constexpr bool kCopyable = false;

    void SetClip(AudioClipRef clip) { source_.SetClip(std::move(clip)); }
    const AudioClipRef& clip() const { return source_.clip(); }
    void SetLoop(bool loop) { source_.SetLoop(loop); }
    bool loop() const { return source_.loop(); }
    void SetVolume(float volume) { source_.SetVolume(volume); }
    float volume() const { return source_.volume(); }

    void Play() { source_.Play(); }
    void Stop() { source_.Stop(); }
    bool isPlaying() const { return source_.isPlaying(); }
    int voice() const { return source_.voice(); }

protected:
    // A disabled or destroyed source falls silent.
    void OnDisabled() override { source_.Stop(); }
    // Moves the backend's clock once per frame, whichever source runs first.
    void OnUpdate() override {
        static int64_t lastFrame = -1;
        if (Time::frameCount() == lastFrame) return;
        lastFrame = Time::frameCount();
        Audio::Update(Time::unscaledDelta());
    }

private:
    MusicSource source_;
};

}  // namespace qf
