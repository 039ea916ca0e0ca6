/*
 * Turns raw 32-bit draws or unit floats from a replaceable source into integers, floats, points
 * and identifiers. Random and RandomStream hand their current source to the same helpers, so equal
 * source states give equal ranges and points from either. The game's source and the identifier
 * source sit in two lazily built slots behind one mutex, while the visual stream carries its own
 * lock. Setting a null source installs a system-seeded generator instead, so callers dereference
 * without a check. The scoped types save the current sources, swap in others and put the saved
 * ones back when destroyed.
 */
#include "engine/base/random.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace qf {

namespace {

// Guards the game and identifier slots; it is held while the pointer is copied or swapped, not
// while numbers are drawn.
std::mutex g_mutex;

uint32_t SystemSeed() {
    std::random_device device;
    return device();
}

std::shared_ptr<RandomSource>& SourceSlot() {
    // Built on first use, so a run that sets neither seed nor source starts from the system's
    // entropy.
    static std::shared_ptr<RandomSource> source = std::make_shared<MersenneRandomSource>(SystemSeed());
    return source;
}

std::shared_ptr<RandomSource>& GuidSlot() {
    static std::shared_ptr<RandomSource> source = std::make_shared<MersenneRandomSource>(SystemSeed());
    return source;
}

std::shared_ptr<RandomSource> CurrentSource() {
    std::lock_guard lock(g_mutex);
    return SourceSlot();
}

int32_t RangeOn(RandomSource& source, int32_t min, int32_t maxExclusive) {
    // An empty or reversed range returns before any draw and keeps `span` from being zero in the
    // modulo.
    if (maxExclusive <= min) return min;
    // The subtraction is done in 64 bits because a range from the lowest to the highest int32_t
    // spans 4294967295, which a signed 32-bit value cannot hold.
    auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - static_cast<int64_t>(min));
    // Reject the few top values that would favour the low results.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    // For the range 0 to 10, 2^32 % 10 is 6, so the limit is 4294967290 and the six draws from
    // there up are repeated. A span that is a power of two divides 2^32 evenly and never repeats.
    uint64_t draw;
    do {
        draw = source.NextUInt32();
    } while (draw >= limit);
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

float Value01On(RandomSource& source) {
    // Replaced sources may return values outside the unit range; clamping here protects the square
    // root and the range arithmetic that follow.
    return std::clamp(source.NextFloat01(), 0.0f, 1.0f);
}

float RangeOn(RandomSource& source, float min, float max) {
    float t = Value01On(source);
    float v = min + (max - min) * t;
    // The ends may come reversed, and std::clamp needs them ordered. The clamp itself catches
    // rounding in the line above that could step just past an end.
    float lo = std::min(min, max), hi = std::max(min, max);
    return std::clamp(v, lo, hi);
}

Vector2 InsideCircleOn(RandomSource& source) {
    // sqrt of a uniform radius spreads points evenly over the area.
    float radius = std::sqrt(Value01On(source));
    float angle = Value01On(source) * (2.0f * Mathf::PI);
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 InsideSphereOn(RandomSource& source) {
    // A uniform height gives a uniform direction; the cube root of a uniform radius fills the volume evenly.
    float z = Value01On(source) * 2.0f - 1.0f;
    float angle = Value01On(source) * (2.0f * Mathf::PI);
    float radius = std::cbrt(Value01On(source));
    // Rounding could push 1 - z * z slightly below zero, and the square root would then be NaN.
    float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {radius * ring * std::cos(angle), radius * ring * std::sin(angle), radius * z};
}

}  // namespace

MersenneRandomSource::MersenneRandomSource(uint32_t seed) : engine_(seed) {}

uint32_t MersenneRandomSource::NextUInt32() {
    return static_cast<uint32_t>(engine_());
}

float MersenneRandomSource::NextFloat01() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes both 0 and 1 reachable.
    return static_cast<float>(NextUInt32() >> 8) / 16777215.0f;
}

void Random::Seed(uint32_t seed) {
    SetSource(std::make_shared<MersenneRandomSource>(seed));
    // A fixed odd mix keeps the visual sequence apart from the game's for the same seed.
    visual().Seed(seed ^ 0x9E3779B9u);
}

RandomStream& Random::visual() {
    static RandomStream stream(std::make_shared<MersenneRandomSource>(SystemSeed()));
    return stream;
}

// ---- RandomStream ----

RandomStream::RandomStream(std::shared_ptr<RandomSource> source) : source_(std::move(source)) {
    // Keeps source_ non-null from construction on, which the draw methods rely on.
    if (!source_) source_ = std::make_shared<MersenneRandomSource>(SystemSeed());
}

std::shared_ptr<RandomSource> RandomStream::Current() const {
    std::lock_guard lock(mutex_);
    return source_;
}

void RandomStream::Seed(uint32_t seed) {
    SetSource(std::make_shared<MersenneRandomSource>(seed));
}

void RandomStream::SetSource(std::shared_ptr<RandomSource> source) {
    if (!source) source = std::make_shared<MersenneRandomSource>(SystemSeed());
    std::lock_guard lock(mutex_);
    source_ = std::move(source);
}

std::shared_ptr<RandomSource> RandomStream::source() const {
    return Current();
}

int32_t RandomStream::Range(int32_t min, int32_t maxExclusive) {
    // The pointer returned by Current() lives until the end of this expression, so a concurrent
    // SetSource cannot destroy the source in the middle of the draw.
    return RangeOn(*Current(), min, maxExclusive);
}

float RandomStream::Range(float min, float max) {
    return RangeOn(*Current(), min, max);
}

float RandomStream::Value01() {
    return Value01On(*Current());
}

Vector2 RandomStream::InsideUnitCircle() {
    return InsideCircleOn(*Current());
}

Vector3 RandomStream::InsideUnitSphere() {
    return InsideSphereOn(*Current());
}

Vector3 RandomStream::OnUnitSphere() {
    auto& source = *Current();
    float z = Value01On(source) * 2.0f - 1.0f;
    float angle = Value01On(source) * (2.0f * Mathf::PI);
    float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

int32_t Random::Range(int32_t min, int32_t maxExclusive) {
    return RangeOn(*CurrentSource(), min, maxExclusive);
}

float Random::Range(float min, float max) {
    return RangeOn(*CurrentSource(), min, max);
}

float Random::Value01() {
    return Value01On(*CurrentSource());
}

Vector2 Random::InsideUnitCircle() {
    return InsideCircleOn(*CurrentSource());
}

Vector3 Random::InsideUnitSphere() {
    return InsideSphereOn(*CurrentSource());
}

std::string Random::NewGuidText() {
    auto source = guidSource();
    uint8_t bytes[16];
    // Four draws fill the 16 bytes, low byte first: 0x11223344 is stored as 44 33 22 11. The
    // explicit shifts make the text independent of the machine's byte order.
    for (int i = 0; i < 4; ++i) {
        uint32_t v = source->NextUInt32();
        for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<uint8_t>(v >> (8 * b));
    }
    // Only the high half is overwritten, so 0xAB becomes 0x4B; in byte 8 the top two bits become
    // 10, so 0xFF becomes 0xBF.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(hex[bytes[i] >> 4]);
        out.push_back(hex[bytes[i] & 0x0F]);
    }
    return out;
}

void Random::SetSource(std::shared_ptr<RandomSource> source) {
    if (!source) source = std::make_shared<MersenneRandomSource>(SystemSeed());
    std::lock_guard lock(g_mutex);
    SourceSlot() = std::move(source);
}

std::shared_ptr<RandomSource> Random::source() {
    return CurrentSource();
}

void Random::SetGuidSource(std::shared_ptr<RandomSource> source) {
    if (!source) source = std::make_shared<MersenneRandomSource>(SystemSeed());
    std::lock_guard lock(g_mutex);
    GuidSlot() = std::move(source);
}

std::shared_ptr<RandomSource> Random::guidSource() {
    std::lock_guard lock(g_mutex);
    return GuidSlot();
}

// The old sources are captured in the initialiser list, before the body replaces them. The
// identifier source is left alone.
ScopedRandomSeed::ScopedRandomSeed(uint32_t seed)
    : previous_(Random::source()), previousVisual_(Random::visual().source()) {
    Random::Seed(seed);
}
ScopedRandomSeed::~ScopedRandomSeed() {
    // The same source objects return, not reseeded copies, so the outer sequence resumes at the
    // number where it was interrupted.
    Random::SetSource(previous_);
    Random::visual().SetSource(previousVisual_);
}

ScopedRandomSource::ScopedRandomSource(std::shared_ptr<RandomSource> source) : previous_(Random::source()) {
    Random::SetSource(std::move(source));
}
ScopedRandomSource::~ScopedRandomSource() {
    Random::SetSource(previous_);
}

}  // namespace qf
