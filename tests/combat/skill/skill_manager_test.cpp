// Skill triggers, the skill clock, the manager's start and its automatic firing, and the hero's skill panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/skill/skill_manager.h"
#include "combat/skill/skill_triggers.h"
#include "combat/skill/skill_ui_controller.h"
#include "combat/skill/timer_tool.h"
#include "core/framework/event_bus.h"
#include "core/framework/quillfray_events.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/frame/testing.h"
#include "engine/ui/ui.h"
#include "skill_test_support.h"

namespace {

// One unit on a field without bases, with a fixed provider that sets no skill parameter. Each test
// adds its skills first and then runs a frame, because the manager reads its configs when it
// starts.
class Skills : public ::testing::Test {
protected:
    CombatField field{false};
    Character& unit = *CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, 0});
    FixedProvider& provider = UseFixedProvider(unit);
};

TEST_F(Skills, TheFirstReadyTriggerFiresAndTheTriggersAfterItDrawNothing) {
    // The three skills are a chance of 0, a cool-down of 5 s and a chance of 100. The manager asks
    // them in this order and stops at the first that is ready.
    auto& never = AddSkill<CountingSkill>(unit, TriggerSkill::ProbabilityTriggerSkill, 0);
    auto& cooled = AddSkill<CountingSkill>(unit, TriggerSkill::CDTriggerSkill, 5);
    auto& always = AddSkill<CountingSkill>(unit, TriggerSkill::ProbabilityTriggerSkill, 100);
    qf::RunFrames(1);  // the manager starts
    SkillManager& manager = Manager(unit);
    ASSERT_EQ(manager.dic_Skill.entries.size(), 3u);
    EXPECT_EQ(manager.dic_Skill.entries[0].first.tryGet(), &never) << "insertion order";

    std::vector<int32_t> expected;
    {
        // The rolls of seed 42 are drawn beforehand in a scope of their own. Seeding with 42 again
        // below replays the same numbers for the manager.
        qf::ScopedRandomSeed seed(42);
        for (int i = 0; i < 3; ++i) expected.push_back(qf::Random::Range(0, 100));
    }
    qf::ScopedRandomSeed seed(42);
    // The clock starts at 100, so a 5 s cool-down that never fired is ready at once.
    EXPECT_TRUE(manager.TryExcutedSkill());
    // The next number is the second of the sequence, so the call before used exactly one: the
    // chance of 0 rolled and failed, the cool-down fired without a roll, and the last trigger was
    // not asked.
    EXPECT_EQ(qf::Random::Range(0, 100), expected[1]) << "only the first trigger rolled";
    EXPECT_EQ(never.uses, 0);
    EXPECT_EQ(cooled.uses, 1);
    EXPECT_EQ(always.uses, 0);
    EXPECT_TRUE(manager.TryExcutedSkill()) << "the cool-down now refuses and the 100 % trigger fires";
    EXPECT_EQ(cooled.uses, 1);
    EXPECT_EQ(always.uses, 1);
}

TEST_F(Skills, ACooldownFillFallsFromOneToZeroOnTheFloatClock) {
    AddSkill<CountingSkill>(unit, TriggerSkill::CDTriggerSkill, 10);
    auto& idle = AddSkill<CountingSkill>(unit, TriggerSkill::CDTriggerSkill, 10);
    qf::RunFrames(1);
    SkillManager& manager = Manager(unit);
    ASSERT_TRUE(manager.TryExcutedSkill());
    // Only the first skill has fired, since it comes first and was ready. Its fill is full at that
    // moment, while the second has no cool-down running.
    EXPECT_EQ(manager.GetCDs(), (std::vector<float>{1, 0})) << "a skill that never fired reads 0";
    qf::RunFrames(200);  // 4 s of 0.02 s steps
    // 4 s of a 10 s cool-down have passed, so the fill is 1 - 4 / 10 = 0.6.
    EXPECT_NEAR(manager.GetCDs()[0], 0.6f, 1e-3f);
    qf::RunFrames(300);
    EXPECT_NEAR(manager.GetCDs()[0], 0.0f, 1e-3f) << "the float clock drifts a little";
    // The 500 frames so far add up to 10 s only roughly in float. One more step is surely past the
    // end, where the fill is exactly 0, not a negative number, and the trigger is ready again.
    qf::RunFrames(1);
    EXPECT_EQ(manager.GetCDs()[0], 0.0f);
    EXPECT_TRUE(manager.dic_Skill.entries[0].second->GetCanUseSkill());
    EXPECT_EQ(idle.uses, 0);
    EXPECT_GT(TimerTool::Instance().timer, 100.0f);
}

TEST_F(Skills, TheProvidersSkillParameterReplacesEveryConfigsOwn) {
    struct Case {
        std::optional<float> providerParam;
        float probability, cooldown;
    };
    // A parameter of 6 from the provider replaces both the chance of 50 and the cool-down of 10.
    // Without one, each trigger keeps the value of its own config.
    for (const Case& c : {Case{6.0f, 6, 6}, Case{std::nullopt, 50, 10}}) {
        Character& u = *CombatField::Spawn("Units/MeleeSoldier", 0, {3, 0, c.probability});
        UseFixedProvider(u, 7, c.providerParam);
        AddSkill<CountingSkill>(u, TriggerSkill::ProbabilityTriggerSkill, 50);
        AddSkill<CountingSkill>(u, TriggerSkill::CDTriggerSkill, 10);
        qf::RunFrames(1);
        auto& entries = Manager(u).dic_Skill.entries;
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_NE(dynamic_cast<ProbabilityTriggerSkill*>(entries[0].second.get()), nullptr);
        EXPECT_NE(dynamic_cast<CDTriggerSkill*>(entries[1].second.get()), nullptr);
        EXPECT_EQ(entries[0].second->m_TriggerParam, c.probability);
        EXPECT_EQ(entries[1].second->m_TriggerParam, c.cooldown);
        // The replacement is also written back into the config list, so the configs and the
        // triggers agree after the start.
        EXPECT_EQ(Manager(u).skillConfigs[0].triggerSkillParam, c.probability);
    }
}

TEST_F(Skills, AMissingOrRepeatedSkillStopsTheStart) {
    qf::ScopedLogCapture log;
    auto& first = AddSkill<CountingSkill>(unit);
    // The same skill is listed a second time, followed by a further valid one. The start keeps
    // what came before the repeat, logs one error and does not go on to the third entry.
    Manager(unit).skillConfigs.push_back({qf::Ref<ISkillExpression>(&first), TriggerSkill::CDTriggerSkill, 1});
    AddSkill<CountingSkill>(unit);
    qf::RunFrames(1);
    EXPECT_EQ(Manager(unit).dic_Skill.entries.size(), 1u) << "the start stopped at the repeat";
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 1u);

    Character& other = *CombatField::Spawn("Units/MeleeSoldier", 0, {3, 0, 0});
    UseFixedProvider(other);
    // An entry without a skill comes first, so nothing after it is registered either. The capture
    // covers the whole test, which is why the error count is then 2, one for each manager.
    Manager(other).skillConfigs.push_back({});
    AddSkill<CountingSkill>(other);
    qf::RunFrames(1);
    EXPECT_TRUE(Manager(other).dic_Skill.entries.empty());
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 2u);
    // With no triggers registered there is nothing to fire, and the call reports false.
    EXPECT_FALSE(Manager(other).TryExcutedSkill());
}

// The panel: a root with two buttons, each with an "Image_CD" fill.
class SkillPanel : public Skills {
protected:
    void SetUp() override {
        qf::RegisterUIComponents();
        // The buttons and their fills are created before the controller is added below, so the
        // whole tree is there for it to find.
        panelObject = &qf::Object::Create("SkillPanel");
        for (int i = 0; i < 2; ++i) {
            qf::Object& b = qf::Object::Create("Skill" + std::to_string(i), *panelObject);
            b.AddComponent<qf::UIImage>();
            b.AddComponent<qf::UIButton>();
            qf::Object::Create("Image_CD", b).AddComponent<qf::UIImage>();
        }
        panel = &panelObject->AddComponent<SkillUIController>();
        EventManager::Instance().AddListener(QuillfrayEvents::event_UseSkill, onUse);
    }
    qf::UIButton& Button(int i) { return *panel->skillButtons[static_cast<size_t>(i)]; }

    qf::Object* panelObject = nullptr;
    SkillUIController* panel = nullptr;
    std::vector<std::string> used;
    // The handler is kept as a member because it writes into `used` of this fixture. A missing
    // argument is recorded as "<null>", so it cannot be mistaken for an empty id.
    EventManager::OnEventHandler onUse = EventManager::OnEventHandler::FromClosure(
        [this](const EventDesc<>&, const EventArgs& a) { used.push_back(QuillfrayEvents::event_UseSkill.GetArg1(a).value_or("<null>")); });
};

TEST_F(SkillPanel, InitHidesThePanelAndEveryButtonAndEachSkillShowsItsOwn) {
    EXPECT_FALSE(panelObject->activeOwn()) << "hidden at creation";
    // The panel is hidden already, so it is shown first; otherwise the check after Init would pass
    // even if Init hid nothing.
    panel->Show();
    panel->Init(Manager(unit));
    EXPECT_FALSE(panelObject->activeOwn());
    ASSERT_EQ(panel->skillButtons.size(), 2u);
    ASSERT_EQ(panel->image_Cd.size(), 2u);
    EXPECT_FALSE(Button(0).object().activeOwn());
    EXPECT_FALSE(Button(1).object().activeOwn());
    int runs = 0;
    // The index picks the button, and the closure runs on its click. Only button 1 appears, so the
    // call does not touch its neighbour.
    panel->InitSkillButton(1, [&] { ++runs; });
    EXPECT_FALSE(Button(0).object().activeOwn());
    EXPECT_TRUE(Button(1).object().activeOwn());
    Button(1).PerformClick();
    EXPECT_EQ(runs, 1);
}

TEST_F(SkillPanel, OnlyAnAcceptedPressRaisesTheSkillUsedEventAndTheFillsFollowTheTriggers) {
    auto& skill = AddSkill<CountingSkill>(unit, TriggerSkill::CDTriggerSkill, 10);
    skill.id = 1;
    SkillManager& manager = Manager(unit);
    // The panel has to be assigned before the first frame, since the manager sets up one button
    // for each skill as it starts.
    manager.m_SkillUIController = qf::Ref<SkillUIController>(panel);
    manager.autoSkill = false;
    qf::RunFrames(1);
    EXPECT_TRUE(Button(0).object().activeOwn());
    EXPECT_FALSE(Button(1).object().activeOwn()) << "one skill, one button";
    panel->Show();

    Button(0).PerformClick();
    EXPECT_EQ(skill.uses, 1);
    // The event carries the skill's id as text, so the id 1 set above arrives as "1".
    EXPECT_EQ(used, (std::vector<std::string>{"1"}));
    // No time has passed since the first press. The refused press must change neither the number
    // of uses nor the list of events.
    Button(0).PerformClick();  // cooling down: the trigger refuses
    EXPECT_EQ(skill.uses, 1);
    EXPECT_EQ(used.size(), 1u);
    // The fills are refreshed as frames run, not by the click, so one frame is needed before
    // reading a fill close to 1.
    qf::RunFrames(1);
    EXPECT_NEAR(panel->image_Cd[0]->fillAmount(), 1.0f, 0.01f);
    EXPECT_EQ(panel->skillCDs.size(), 1u);

    // Automatic firing never announces.
    qf::RunFrames(520);
    // The 520 frames are 10.4 s, past the cool-down of 10. `autoSkill` is off and the skill still
    // fires, so the manager does not check that flag here; a caller that wants it respected has to
    // look at it.
    EXPECT_TRUE(manager.TryExcutedSkill());
    EXPECT_EQ(skill.uses, 2);
    EXPECT_EQ(used.size(), 1u);
}

}  // namespace
