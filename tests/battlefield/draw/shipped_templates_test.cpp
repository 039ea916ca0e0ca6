// The draw canvas over the shipped unit templates: which of them cost ink, and the single spawn's refusal of an
// occupied spot with the real Infantry.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "battlefield/draw/draw_area.h"
#include "battlefield/draw/draw_canvas.h"
#include "battlefield/draw/template_prototype.h"
#include "battlefield/ink/ink_consumer.h"
#include "battlefield/register.h"
#include "combat/templates/template_field.h"
#include "combat/unit/draw_item_holder.h"
#include "core/config/character_mapping.h"
#include "engine/base/enum_info.h"

namespace {

TEST(ShippedTemplates, DrawnSoldiersPayInkWhileBasesHeroesAndBossesAreFree) {
    // Neither ground nor bases are built, since the test only inspects templates and spawns
    // nothing.
    TemplateField field(TemplateField::Options{.ground = false, .bases = false});
    RegisterBattlefieldComponents();
    const DrawItem free[] = {DrawItem::BasePurple1, DrawItem::BaseOrange1, DrawItem::BaseGreen1,
                             DrawItem::TempBoss,    DrawItem::TempBoss0,   DrawItem::Brannoc};
    // The loop covers each value the enum lists, so a new DrawItem whose template carries no
    // IInkConsumer fails here until it is added to the free list.
    for (DrawItem value : qf::EnumInfo<DrawItem>::Values()) {
        SCOPED_TRACE(qf::EnumInfo<DrawItem>::Name(value));
        auto t = CharacterMapping::GetCharacterPrefab(value);
        bool isFree = std::find(std::begin(free), std::end(free), value) != std::end(free);
        // Comparing two booleans checks both directions: a listed item that costs ink fails, and
        // so does an unlisted one that costs none.
        EXPECT_EQ(TemplatePrototype::Get<IInkConsumer>(t) == nullptr, isFree);
        if (!isFree) {
            EXPECT_GT(TemplatePrototype::Get<IInkConsumer>(t)->GetConsumeInk(0), 0);
        }
    }
    for (HeroItem hero : {HeroItem::Brannoc, HeroItem::Ostrel, HeroItem::Tavish, HeroItem::Merrowin, HeroItem::Ysolde})
        EXPECT_EQ(TemplatePrototype::Get<IInkConsumer>(CharacterMapping::GetCharacterPrefab(hero)), nullptr);
}

TEST(ShippedTemplates, SecondSingleSpawnOnAStandingInfantryIsRefused) {
    TemplateField field(TemplateField::Options{.bases = false});
    RegisterBattlefieldComponents();
    qf::Object& o = qf::Object::Create("Canvas");
    // The object stays inactive while the canvas is added and its prefab and layer mask are set,
    // so it is first activated with both fields already in place.
    o.SetActive(false);
    auto& canvas = o.AddComponent<DrawCanvas>();
    canvas.prefab = CharacterMapping::GetCharacterPrefab(DrawItem::Infantry);
    canvas.prefabLayer = qf::LayerMask(qf::Layers::Mask({"UnitRoot", "UnitModel"}));  // units, not the ground
    o.SetActive(true);
    // Infantry costs ink, as the test above checks, so the pool gets a maximum and is filled
    // before the first spawn. Without ink a null result would say nothing about the spot.
    canvas.inkPool->SetInkPoolMax(100);
    canvas.FillUp();
    Character* first = canvas.Generate(qf::Vector3(2, 0, 2));
    // The refusal below only means something if a unit really stands there, so a failed first
    // spawn ends the test.
    ASSERT_NE(first, nullptr);
    qf::RunFrames(2);
    EXPECT_EQ(canvas.Generate(qf::Vector3(2, 0, 2)), nullptr) << "the first unit stands there";
    EXPECT_TRUE(canvas.overlapping());
    // The same canvas still spawns elsewhere, which shows that the refusal came from the occupied
    // spot and not from spent ink or a missing template.
    EXPECT_NE(canvas.Generate(qf::Vector3(-8, 0, 12)), nullptr) << "a free spot";
}

}  // namespace

namespace {

TEST(ShippedTemplates, SwitcherSetsEveryCanvasToItsUnitKind) {
    TemplateField field(TemplateField::Options{.ground = false, .bases = false});
    RegisterBattlefieldComponents();
    qf::Object& g = qf::Object::Create("Group");
    auto& group = g.AddComponent<DrawCanvasGroup>();
    for (int i = 0; i < 2; ++i) qf::Object::Create("Canvas", g).AddComponent<DrawCanvas>();
    qf::Object& s = qf::Object::Create("Switcher");
    // The unit kind is set only on the holder beside the switcher. The switcher itself is given
    // just the group, so Switch has to take the kind from its own object.
    s.AddComponent<DrawItemHolder>().drawItem = DrawItem::Archer;
    auto& switcher = s.AddComponent<DrawSwitcher>();
    switcher.canvasGroup = qf::Ref<DrawCanvasGroup>(group);
    switcher.Switch();
    // The canvases were created without a prefab, so finding the Archer template on them shows
    // that Switch reached them through the group.
    for (DrawCanvas* c : group.Canvases()) EXPECT_EQ(c->prefab, CharacterMapping::GetCharacterPrefab(DrawItem::Archer));
}

}  // namespace
