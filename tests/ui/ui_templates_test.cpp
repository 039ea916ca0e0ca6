// Every shipped UI template loads and instantiates once the engine's and the screens' components are registered.
#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "engine/content/template.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_test_support.h"
#include "tutorial/register.h"
#include "ui/ui_components.h"

namespace {

class UiTemplatesTest : public qf::test::UITest {};

TEST_F(UiTemplatesTest, ShippedUiTemplatesLoad) {
    RegisterUIScreens();
    RegisterTutorialComponents();  // the guide presenter and callout live under UI/Guide
    qf::Resources::SetRoot(QF_SOURCE_DIR "/assets");
    qf::Object& canvas = Canvas();
    auto templates = qf::Resources::LoadAll<qf::Template>("UI");
    EXPECT_GE(templates.size(), 13u);
    for (auto& t : templates) {
        SCOPED_TRACE(t->path());
        qf::Object& o = qf::Instantiate(*t, &canvas, false);
        EXPECT_TRUE(o.Get<qf::UIRect>() != nullptr);
    }
    EXPECT_TRUE(qf::Resources::Load<qf::UIFont>("UI/Fonts/Main"));
    EXPECT_TRUE(qf::Resources::Load<qf::UISoundDatabase>("UI/Sounds/General"));
}

}  // namespace
