// Card, item, skill and hero star-up views, and the breakthrough result popup, on their shipped templates.
#include "ui/cards/card_views.h"

#include <gtest/gtest.h>

#include <string>

#include "core/config/game_config.h"
#include "core/player/hero_data_manager.h"
#include "engine/base/text.h"
#include "engine/content/template.h"
#include "support/screens_test_support.h"
#include "ui/hero/hero_views.h"
#include "ui/popups/popup_utils.h"

namespace {

// Checks what the card, skill and popup views display once they are given an id, on table rows
// chosen so that the expected numbers can be worked out by hand. SetUp replaces the rows, loads
// them, starts a run and takes a canvas, in that order. Make builds a view from a template, while
// Skill assembles a bare block whose colours the tests know. A test that replaces more rows calls
// Load and takes the canvas again before it builds its block. The popup tests let time run and
// read the counting labels on the way.
class CardViewsTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // Brannoc (20000) attacks 100 at level 1; his skill 100 has effects 0.5 (level 1) and 0.75 (level 2).
        Rows("英雄升级表", R"({"1": {"att": 100}})");
        Rows("技能效果表", R"({"2": {"value": 0.5}, "3": {"value": 0.75}})");
        Load();
        StartRun();
        canvas = &Canvas();
    }
    qf::Object& Make(const char* path) {
        return qf::Instantiate(*qf::Resources::Load<qf::Template>(path), canvas);
    }
    // A skill block made in code with known colours: values red, increases green.
    SkillDescription& Skill() {
        // Every call makes a new block under the current canvas, so text written by one case
        // cannot leak into the next.
        qf::Object& o = qf::Object::Create("Skill", *canvas);
        auto& d = o.AddComponent<SkillDescription>();
        // No template fills these references here, so the three labels are made and wired by hand
        // before SetData writes to them.
        d.text = qf::Ref<qf::UIText>(&qf::Object::Create("Text", o).AddComponent<qf::UIText>());
        d.skillName = qf::Ref<qf::UIText>(&qf::Object::Create("Name", o).AddComponent<qf::UIText>());
        d.技能等级 = qf::Ref<qf::UIText>(&qf::Object::Create("Level", o).AddComponent<qf::UIText>());
        d.数值的颜色 = qf::Color{1, 0, 0, 1};
        d.提升数值的颜色 = qf::Color{0, 1, 0, 1};
        return d;
    }
    qf::Object* canvas = nullptr;
};

TEST_F(CardViewsTest, ACardOfAnItemThatIsNoUnitUsesQualityOne) {
    auto& card = *Make("UI/Widgets/ShowCard").Get<ShowCard>();
    card.SetData("1");
    EXPECT_EQ(card.qualityFrme->spriteName(), "soldier_quality_frame_q1");
    EXPECT_EQ(card.qualityBg->spriteName(), "soldier_quality_q1");

    // The card is reused on purpose: the quality sprites left by item 1 have to be overwritten,
    // not just filled in once.
    card.SetData("20000");  // a hero: its quality, no job icon, its name
    EXPECT_EQ(card.qualityFrme->spriteName(), "soldier_quality_frame_q3");
    EXPECT_FALSE(card.job->object().activeOwn());
    EXPECT_EQ(card.cardName->text(), "布兰诺克");

    // At the top star nothing is left to collect: no red point however many fragments.
    Prefs().SetItemStarLevel("10000", 2);
    Prefs().SetChip("10000", 99999);
    card.SetData("10000");
    EXPECT_FALSE(card.redPoint->activeOwn());
    // The progress text still carries the stored fragment count at the top star; only the red
    // point goes away.
    EXPECT_EQ(card.卡片进度文字->text(), std::to_string(Prefs().GetChip("10000")));
}

TEST_F(CardViewsTest, TheItemUnlockViewNamesTheUnitWithItsQualityInItsColour) {
    auto& view = *Make("UI/Popups/物品解锁提示弹窗").FindInChildren<ItemProgressView>(true);
    view.SetData("10000");
    EXPECT_EQ(view.名称->text(), "步兵(普通)");
    qf::Color normal;
    // The assert stops the test when quality 0 has no colour, so the check below cannot compare
    // against an unset value.
    ASSERT_TRUE(qf::Resources::Load<GameConfig>("Configs/GameConfig")->qualityConfig->TryGetColor(0, normal));
    EXPECT_EQ(view.名称->color, normal);
}

TEST_F(CardViewsTest, SkillTextShowsTheValueAndItsIncreaseInsideTheValueColour) {
    SkillDescription& d = Skill();
    d.SetData(HeroItem::Brannoc, 100, 1, 2);
    // {0} = (0.75 + 1) x 100; {1} = (0.75 + 1 - 0.5) x 100, as the skill table's formula has it.
    EXPECT_EQ(d.text->text(), "重击造成<color=#FF0000>175<color=#00FF00>(125↑)</color></color>伤害");
    EXPECT_EQ(d.skillName->text(), "重击");
    EXPECT_EQ(d.技能等级->text(), "Lv2");

    // Equal levels, as the skill popup passes them: the increase equals the attack.
    d.SetData(HeroItem::Brannoc, 100, 1, 1);
    // At level 1 twice, the value is (0.5 + 1) x 100 = 150 and the increase (0.5 + 1 - 0.5) x 100
    // = 100.
    EXPECT_EQ(d.text->text(), "重击造成<color=#FF0000>150<color=#00FF00>(100↑)</color></color>伤害");
}

TEST_F(CardViewsTest, SkillTextWithMissingRowsNeverThrows) {
    struct Case {
        const char* name;
        int oldLevel, newLevel;
        const char* text;
    };
    // Brannoc's skill has rows for levels 1 and 2, so 0, 3, 5 and 6 are levels without a row. The
    // single values follow the usual formula: (0.5 + 1) x 100 = 150 and (0.75 + 1) x 100 = 175.
    const Case cases[] = {
        {"no new row: the old value without a mark", 1, 3, "重击造成<color=#FF0000>150</color>伤害"},
        {"no old row: the new value without a mark", 0, 2, "重击造成<color=#FF0000>175</color>伤害"},
        {"neither: the block keeps its text", 5, 6, "kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkillDescription& d = Skill();
        // A marker text shows whether SetData wrote anything: with neither row found it has to
        // survive.
        d.text->SetText("kept");
        EXPECT_NO_THROW(d.SetData(HeroItem::Brannoc, 100, c.oldLevel, c.newLevel));
        EXPECT_EQ(d.text->text(), c.text);
    }
    {
        SCOPED_TRACE("an effect row missing: the old value");
        // Skill row 3 is the level 2 row. Its effect now names an id without a row, so level 2 has
        // no value and the text falls back to level 1's 150.
        Rows("技能表", R"({"3": {"effectID": "999"}})");
        Load();
        canvas = &Canvas();
        SkillDescription& d = Skill();
        d.SetData(HeroItem::Brannoc, 100, 1, 2);
        EXPECT_EQ(d.text->text(), "重击造成<color=#FF0000>150</color>伤害");
    }
    {
        SCOPED_TRACE("a stray brace stays as written");
        // The description has {0} but no {1}, and the increase still appears: it is part of what
        // replaces {0}. The last brace opens no placeholder and must pass through. Row 3 gets its
        // valid effect back from the case above.
        Rows("技能表", R"({"2": {"description": "造成{0}伤害{", "effectID": "2"}, "3": {"effectID": "3"}})");
        Load();
        canvas = &Canvas();
        SkillDescription& d = Skill();
        d.SetData(HeroItem::Brannoc, 100, 1, 1);
        EXPECT_EQ(d.text->text(), "造成<color=#FF0000>150<color=#00FF00>(100↑)</color></color>伤害{");
    }
}

TEST_F(CardViewsTest, TheStarUpPopupListsTheSkillsOfTheNewStarAndCountsTheCapacityUp) {
    HeroDataManager& heroes = Heroes();
    // The star is raised before the popup opens, so the popup has to present the step from star 1
    // to star 2 as already taken.
    heroes.SetHeroStarLevel(HeroItem::Brannoc, 2);
    const int64_t before = heroes.GetFightingCapacity("20000", 1, 1);
    const int64_t after = heroes.GetFightingCapacity("20000", 1, 2);
    // The midway check needs a real gap between the two capacities, so equal values stop the test
    // here.
    ASSERT_LT(before, after);
    qf::PopupHandle popup = PopupUtils::ShowHeroUpGrade("20000");
    auto* view = popup->object().FindInChildren<英雄升星View>(true);
    ASSERT_EQ(view->技能容器->childCount(), 1);
    auto* skill = view->技能容器->GetChild(0).Get<SkillDescription>();
    EXPECT_EQ(skill->技能等级->text(), "Lv2");  // level 1 against level 2
    // Attack is read after the star change because the popup's skill text is built from the attack
    // at the new star.
    const float attack = static_cast<float>(heroes.GetAttack("20000"));  // at star 2
    EXPECT_NE(skill->text->text().find(qf::FormatFloat((0.75f + 1) * attack)), std::string::npos)
        << skill->text->text();
    EXPECT_EQ(view->老战力->text(), std::to_string(before));
    // At 0.3 s the count must be strictly between both ends; by 0.7 s in total it must rest on the
    // exact new value.
    qf::RunSeconds(0.3);
    const float mid = std::stof(view->新战力->text());
    EXPECT_GT(mid, static_cast<float>(before));
    EXPECT_LT(mid, static_cast<float>(after));
    qf::RunSeconds(0.4);
    EXPECT_EQ(view->新战力->text(), std::to_string(after));
}

TEST_F(CardViewsTest, TheBreakthroughPopupCountsOnlyOnceItHasShown) {
    // A popup already queued keeps the result popup waiting.
    qf::PopupHandle first = PopupUtils::ShowHeroUpGrade("20000");
    qf::PopupHandle result = PopupUtils::AdBreakthroughPopup("20000", 1200.0f, 1500.0f);
    // One second is longer than the whole show and count take further down, so labels still at
    // 1200 prove that the count does not start while the popup waits in the queue.
    qf::RunSeconds(1.0);
    auto label = [&](size_t i) { return qf::UITester::TextOf(*result->labels.at(i)); };
    EXPECT_EQ(label(0), "突破成功");
    EXPECT_EQ(label(1), "1200");
    EXPECT_EQ(label(2), "1200");
    EXPECT_EQ(result->images.at(0)->spriteName(), "hero_icon_Brannoc");
    first->Hide(true);
    // Label 1 holds the old value and stays at 1200 during the count; label 2 is the one that runs
    // up to 1500.
    qf::RunSeconds(0.25);  // shown (0.2 s), counting
    EXPECT_EQ(label(1), "1200");
    qf::RunSeconds(0.65);
    EXPECT_EQ(label(2), "1500");

    // A new value at or below the old one shows in the first count frame.
    qf::PopupHandle down = PopupUtils::UpStarPopup("10000", 900.0f, 800.0f);
    // The second result popup was queued behind this one, so its 0.2 s show starts now. That
    // leaves about 0.05 s of counting, enough for 800 to appear because a falling value is not
    // animated.
    result->Hide(true);
    qf::RunSeconds(0.25);
    EXPECT_EQ(qf::UITester::TextOf(*down->labels.at(0)), "觉醒成功");
    EXPECT_EQ(qf::UITester::TextOf(*down->labels.at(2)), "800");
}

}  // namespace
