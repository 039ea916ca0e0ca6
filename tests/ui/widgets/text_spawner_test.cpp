// Floating texts: the rise, the shrink, the way back to the pool, and a second text from the pool that is visible.
#include "ui/widgets/text_spawner.h"

#include <gtest/gtest.h>

#include "engine/content/template.h"
#include "engine/pool/pools.h"
#include "support/screens_test_support.h"

namespace {

class TextSpawnerTest : public screenstest::ScreensTest {};

TEST_F(TextSpawnerTest, ATextRisesShrinksAndGoesBackToTheCombatPoolAndComesBackVisible) {
    qf::Object& host = qf::Object::Create("Spawner");
    host.SetPosition({1, 2, 3});
    auto& spawner = host.AddComponent<TextSpawner>();
    spawner.textTemplate = qf::Resources::Load<qf::Template>("UI/Widgets/FloatingText");
    ASSERT_EQ(spawner.pool, "Combat");
    // The arguments are the height to rise and the seconds it takes: from the host's y of 2 the
    // text must reach 4 after 0.5 s, checked slightly later at 0.52 s. The shrink then has until
    // 0.72 s to finish.
    qf::Object* text = spawner.SpawnText("恢复中", 2, 0.5f);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(qf::UITester::TextOf(*text), "恢复中");
    qf::Pool& pool = qf::Pools::Named("Combat");
    EXPECT_TRUE(pool.IsTaken(*text));
    qf::RunSeconds(0.52);
    EXPECT_NEAR(text->position().y, 4.0f, 1e-4f);
    EXPECT_EQ(text->position().x, 1.0f);
    qf::RunSeconds(0.2);
    EXPECT_FALSE(pool.IsTaken(*text)) << "back in the pool after the shrink";

    // The pooled object was last seen at y 4 and shrunk, so this spawn must reset its scale,
    // position and text, or the second message would be invisible or misplaced.
    qf::Object* again = spawner.SpawnText("不再恢复", 2, 0.5f);
    ASSERT_EQ(again, text) << "the pool hands the same text out again";
    EXPECT_FLOAT_EQ(again->localScale().x, 1.0f) << "visible, not left at scale 0";
    EXPECT_NEAR(again->position().y, 2.0f, 1e-4f);
    EXPECT_EQ(qf::UITester::TextOf(*again), "不再恢复");
}

}  // namespace
