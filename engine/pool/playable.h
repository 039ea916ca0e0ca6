#pragma once
// Something an effect instance plays and that tells when it is done (particle emitters). Pools use it to hand out
// a particle spawn and take it back by themselves once everything in it has finished.
namespace qf {

class IPlayable {
public:
    virtual ~IPlayable() = default;
    // Restarts playback from the beginning.
    virtual void Play() = 0;
    // Nothing is emitted or alive any more.
    virtual bool finished() const = 0;
};

}  // namespace qf
