// The hero's health bar: the blood fraction, red below a quarter.
#include <gtest/gtest.h>

#include "battlefield/hud/game_ui_behavior.h"
#include "combat/unit/character.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"
#include "support/combat_field.h"

namespace {

// Starts from a unit at full blood, where the gauge must read 1 of 1 and the image must be green,
// then lowers the blood in two steps around the quarter.
TEST(HealthBarTest, ShowsTheBloodFractionAndTurnsRedBelowAQuarter) {
    CombatField field;
    Character* unit = CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, -10});
    qf::Object& canvas = qf::Object::Create("Canvas");
    canvas.AddComponent<qf::UICanvas>();
    canvas.AddComponent<qf::UIRect>();
    qf::Object& bar = qf::Object::Create("HealthBar", canvas);
    bar.AddComponent<qf::UIRect>();
    auto& image = bar.AddComponent<qf::UIImage>();
    auto& gauge = bar.AddComponent<qf::UIProgressBar>();
    auto& health = bar.AddComponent<HealthBar>();
    health.progressor = qf::Ref<qf::UIProgressBar>(&gauge);
    health.character = qf::Ref<Character>(unit);
    health.image = qf::Ref<qf::UIImage>(&image);
    // The bar refreshes as frames run, so each check of the gauge or colour comes after a frame.
    qf::RunFrames(1);
    EXPECT_FLOAT_EQ(gauge.max(), 1);
    EXPECT_FLOAT_EQ(gauge.value(), 1);
    EXPECT_TRUE(image.color == qf::Color::green());
    const int64_t max = unit->MaxBlood();
    struct Case {
        int64_t left;
        bool red;
    };
    // Integer division sets the limits: with a maximum of 100, 26 left stays green and 24 left
    // turns red.
    for (const Case c : {Case{max / 4 + 1, false}, Case{max / 4 - 1, true}}) {
        // Consume takes the loss, not the target, so the cases must go downwards; the second one
        // removes just 2.
        unit->blood.Consume(unit->Blood() - c.left, true);
        qf::RunFrames(1);
        EXPECT_NEAR(gauge.value(), static_cast<float>(c.left) / static_cast<float>(max), 1e-6f);
        EXPECT_TRUE(image.color == (c.red ? qf::Color::red() : qf::Color::green())) << c.left;
    }
}

}  // namespace
