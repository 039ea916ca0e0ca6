/*
 * Pins down the random functions in two ways. Scoped seeds make a sequence repeatable for the
 * reproduction and statistical tests, while a scripted source, installed through its own scope
 * object, feeds chosen raw draws to check exact end points and how many draws a call takes.
 * Further tests show that GUID texts and the visual stream leave the seeded game sequence
 * untouched. Since that sequence is shared state, the order and number of draws inside a scope
 * matter.
 */
#include "engine/base/random.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <regex>
#include <set>

namespace {

// Hands out scripted numbers so a test can pin the ends of each distribution.
class ScriptedSource : public qf::RandomSource {
public:
    // A script must hold at least as many entries as the code under test draws, because front() on
    // an empty deque is undefined. Tests check for an empty queue afterwards to prove that every
    // entry was used.
    std::deque<uint32_t> ints;
    std::deque<float> floats;
    uint32_t NextUInt32() override {
        uint32_t v = ints.front();
        ints.pop_front();
        return v;
    }
    float NextFloat01() override {
        float v = floats.front();
        floats.pop_front();
        return v;
    }
};

TEST(RandomTest, SeedReproducesTheSequence) {
    std::vector<float> first, second;
    {
        // The scope ends before the second seed is set. Each value mixes an integer and a float
        // draw, so both kinds must repeat.
        qf::ScopedRandomSeed seed(1234);
        for (int i = 0; i < 20; ++i)
            first.push_back(static_cast<float>(qf::Random::Range(0, 100)) + qf::Random::Value01());
    }
    {
        qf::ScopedRandomSeed seed(1234);
        for (int i = 0; i < 20; ++i)
            second.push_back(static_cast<float>(qf::Random::Range(0, 100)) + qf::Random::Value01());
    }
    EXPECT_EQ(first, second);
}

TEST(RandomTest, IntegerRangeExcludesMaxAndCollapsesEmptyRanges) {
    qf::ScopedRandomSeed seed(7);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        int32_t v = qf::Random::Range(1, 27);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 27);
        seen.insert(v);
    }
    // The possible values are 1 to 26. With 2000 draws a missing one is very unlikely, and the
    // fixed seed makes the result the same on each run.
    EXPECT_EQ(seen.size(), 26u);
    EXPECT_EQ(qf::Random::Range(5, 5), 5);
    // When max is not above min, the lower argument comes back: (5, -3) gives 5.
    EXPECT_EQ(qf::Random::Range(5, -3), 5);
    // The widest range neither overflows nor leaves it.
    for (int i = 0; i < 100; ++i) {
        // The span here is 2^32 - 1, which does not fit in int32_t, so max - min must not be
        // computed in the signed type.
        int32_t v = qf::Random::Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        ASSERT_LT(v, std::numeric_limits<int32_t>::max());
    }
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    auto scripted = std::make_shared<ScriptedSource>();
    // One entry per Range call below, in order: lower end, upper end, middle, upper end.
    scripted->floats = {0.0f, 1.0f, 0.5f, 1.0f};
    qf::ScopedRandomSource use(scripted);
    EXPECT_EQ(qf::Random::Range(-2.0f, 3.0f), -2.0f);
    EXPECT_EQ(qf::Random::Range(-2.0f, 3.0f), 3.0f);
    EXPECT_EQ(qf::Random::Range(0.1f, 3.0f), 0.1f + (3.0f - 0.1f) * 0.5f);
    // In float arithmetic, min + (max - min) can land next to max, so the upper end is compared
    // exactly with a pair of values that have no exact binary form.
    EXPECT_EQ(qf::Random::Range(0.01f, 0.04f), 0.04f);

    // The Mersenne source maps the lowest and highest draws to exactly 0 and 1.
    struct Pinned : qf::MersenneRandomSource {
        uint32_t value;
        explicit Pinned(uint32_t v) : qf::MersenneRandomSource(0), value(v) {}
        uint32_t NextUInt32() override { return value; }
    };
    EXPECT_EQ(Pinned(0).NextFloat01(), 0.0f);
    EXPECT_EQ(Pinned(0xFFFFFFFFu).NextFloat01(), 1.0f);
    // A draw of 255 still yields exactly 0, so its low eight bits have no effect on the result.
    EXPECT_EQ(Pinned(0xFFu).NextFloat01(), 0.0f);
}

TEST(RandomTest, IntegerRangeRejectsBiasedDraws) {
    auto scripted = std::make_shared<ScriptedSource>();
    // For a span of 3, draws at or above 2^32 - (2^32 % 3) = 4294967295 are rejected.
    scripted->ints = {4294967295u, 4u};
    qf::ScopedRandomSource use(scripted);
    EXPECT_EQ(qf::Random::Range(10, 13), 11);
    EXPECT_TRUE(scripted->ints.empty());
}

TEST(RandomTest, UnitCircleAndSphereAreFilledEvenly) {
    qf::ScopedRandomSeed seed(2024);
    // With 20000 samples the standard error of the two fractions is about 0.003 and 0.002, so the
    // tolerances below are roughly five times as wide. A radius drawn without correcting for area
    // would put half of the disc's points inside the inner circle instead of a quarter.
    const int n = 20000;
    int circleInner = 0, sphereInner = 0;
    double sumX = 0, sumZ = 0;
    for (int i = 0; i < n; ++i) {
        qf::Vector2 c = qf::Random::InsideUnitCircle();
        qf::Vector3 s = qf::Random::InsideUnitSphere();
        ASSERT_LE(c.sqrMagnitude(), 1.0f + 1e-5f);
        ASSERT_LE(s.x * s.x + s.y * s.y + s.z * s.z, 1.0f + 1e-5f);
        // Squared lengths are compared, so 0.25 stands for a radius of 0.5.
        circleInner += c.sqrMagnitude() <= 0.25f;
        sphereInner += s.x * s.x + s.y * s.y + s.z * s.z <= 0.25f;
        sumX += c.x;
        sumZ += s.z;
    }
    // Half the radius holds a quarter of the disc's area and an eighth of the ball's volume.
    EXPECT_NEAR(circleInner / double(n), 0.25, 0.015);
    EXPECT_NEAR(sphereInner / double(n), 0.125, 0.012);
    EXPECT_NEAR(sumX / n, 0.0, 0.02);
    EXPECT_NEAR(sumZ / n, 0.0, 0.02);

    auto scripted = std::make_shared<ScriptedSource>();
    // The circle takes the first two numbers, radius 1 and angle 0, and the sphere the other
    // three. The empty queue at the end fixes these draw counts, on which seeded sequences depend.
    scripted->floats = {1.0f, 0.0f, 1.0f, 0.5f, 1.0f};
    qf::ScopedRandomSource use(scripted);
    EXPECT_EQ(qf::Random::InsideUnitCircle(), qf::Vector2(1.0f, 0.0f));  // radius first, then angle
    qf::Vector3 top = qf::Random::InsideUnitSphere();
    EXPECT_EQ(top.z, 1.0f);
    EXPECT_TRUE(scripted->floats.empty());
}

TEST(RandomTest, GuidTextIsWellFormedAndLeavesTheGameSequenceAlone) {
    std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        std::string g = qf::Random::NewGuidText();
        EXPECT_TRUE(std::regex_match(g, form)) << g;
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 50u);

    // Both blocks use the same seed, and the second makes a GUID before its draw. Equal results
    // mean that the GUID took nothing from the seeded sequence.
    int32_t plain, withGuid;
    {
        qf::ScopedRandomSeed seed(99);
        plain = qf::Random::Range(0, 1000000);
    }
    {
        qf::ScopedRandomSeed seed(99);
        qf::Random::NewGuidText();
        withGuid = qf::Random::Range(0, 1000000);
    }
    EXPECT_EQ(plain, withGuid);
}

}  // namespace

TEST(RandomTest, VisualStreamIsReseededWithTheGameSeedAndNeverShiftsTheGameDraws) {
    // With visual set, the result holds eight numbers, the visual draws at even and the game draws
    // at odd positions; without it, just the four game draws.
    auto draws = [](bool visual) {
        qf::ScopedRandomSeed seed(77);
        std::vector<float> out;
        for (int i = 0; i < 4; ++i) {
            if (visual) out.push_back(qf::Random::visual().Value01());
            out.push_back(qf::Random::Value01());
        }
        return out;
    };
    auto mixed = draws(true), again = draws(true), plain = draws(false);
    EXPECT_EQ(mixed, again);
    // Odd positions 1, 3, 5 and 7 must match the four draws made without any visual ones in
    // between.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mixed[i * 2 + 1], plain[i]);
    // Same seed, different sequences.
    EXPECT_NE(mixed[0], mixed[1]);
    qf::Vector3 d = qf::Random::visual().OnUnitSphere();
    EXPECT_NEAR(d.magnitude(), 1.0f, 1e-5f);
}
