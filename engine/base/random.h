#pragma once
// The game's one random source. Every draw goes through qf::Random so that a seed (tests, `--seed`) reproduces a
// run exactly; the source behind it can be replaced per test. Draw counts are fixed per call (no rejection loops
// in the distributions) so that the order of draws the game makes is the order of numbers consumed.
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "engine/base/math.h"

namespace qf {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual uint32_t NextUInt32() = 0;
    // Uniform in [0, 1], both ends included.
    virtual float NextFloat01() = 0;
};

// std::mt19937 behind the interface; NextFloat01 uses the top 24 bits of one draw.
class MersenneRandomSource : public RandomSource {
public:
    explicit MersenneRandomSource(uint32_t seed);
    uint32_t NextUInt32() override;
    float NextFloat01() override;

private:
    std::mt19937 engine_;
};

// A stream of draws on a replaceable source, with the same distributions and draw counts as Random's.
class RandomStream {
public:
    explicit RandomStream(std::shared_ptr<RandomSource> source);
    RandomStream(const RandomStream&) = delete;
    RandomStream& operator=(const RandomStream&) = delete;

    int32_t Range(int32_t min, int32_t maxExclusive);
    float Range(float min, float max);
    float Value01();
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    // A uniform direction: draws the height, then the angle (two draws).
    Vector3 OnUnitSphere();

    // Replaces the source with a fresh std::mt19937 seeded with `seed`.
    void Seed(uint32_t seed);
    // Null installs a source seeded from the system.
    void SetSource(std::shared_ptr<RandomSource> source);
    std::shared_ptr<RandomSource> source() const;

private:
    std::shared_ptr<RandomSource> Current() const;
    mutable std::mutex mutex_;
    std::shared_ptr<RandomSource> source_;
};

class Random {
public:
    // Replaces the source with a fresh std::mt19937 seeded with `seed`, and reseeds the visual stream from the
    // same seed (a different sequence, equally reproducible).
    static void Seed(uint32_t seed);
    // The stream for looks only (shakes, particles): reproducible per seed, and drawing from it never shifts the
    // game's own draws.
    static RandomStream& visual();
    // Uniform integer in [min, maxExclusive); min when maxExclusive <= min. One draw per call (more only in the
    // rare rejection of a biased value).
    static int32_t Range(int32_t min, int32_t maxExclusive);
    // Uniform float in [min, max], both ends included. One draw.
    static float Range(float min, float max);
    // Uniform in [0, 1], both ends included. One draw.
    static float Value01();
    // Uniform point in the unit disc: draws the radius, then the angle (two draws).
    static Vector2 InsideUnitCircle();
    // Uniform point in the unit ball: draws the height, the angle, then the radius (three draws).
    static Vector3 InsideUnitSphere();
    // A random 8-4-4-4-12 lower-case hex identifier (version 4 layout). Drawn from a separate source seeded from the
    // system so that identifiers differ across runs and making one never shifts the game's own draws.
    static std::string NewGuidText();

    static void SetSource(std::shared_ptr<RandomSource> source);
    static std::shared_ptr<RandomSource> source();
    // The identifier source (tests may make identifiers reproducible).
    static void SetGuidSource(std::shared_ptr<RandomSource> source);
    static std::shared_ptr<RandomSource> guidSource();
};

// Seeds both streams with `seed` and restores their previous sources at scope end (tests).
class ScopedRandomSeed {
public:
    explicit ScopedRandomSeed(uint32_t seed);
    ~ScopedRandomSeed();
    ScopedRandomSeed(const ScopedRandomSeed&) = delete;
    ScopedRandomSeed& operator=(const ScopedRandomSeed&) = delete;

private:
    std::shared_ptr<RandomSource> previous_;
    std::shared_ptr<RandomSource> previousVisual_;
};

// Installs a given source (a scripted fake) and restores the previous one at scope end (tests).
class ScopedRandomSource {
public:
    explicit ScopedRandomSource(std::shared_ptr<RandomSource> source);
    ~ScopedRandomSource();
    ScopedRandomSource(const ScopedRandomSource&) = delete;
    ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;

private:
    std::shared_ptr<RandomSource> previous_;
};

}  // namespace qf
