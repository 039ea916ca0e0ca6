/*
 * Enters 21 component types into qf::Components, one Register call per class, covering the guide
 * engine, the battle guides and the scene helpers. A new tutorial component needs its own line
 * here to be registered with the rest. DialogStep and FocusAndTextStep are absent because
 * UserGuideManager::Initialize builds them directly with make_shared.
 */
#include "tutorial/register.h"

#include "engine/content/template.h"
#include "tutorial/battle/battle_guides.h"
#include "tutorial/guide/circle_mask.h"
#include "tutorial/guide/guide_manager.h"
#include "tutorial/guide/guide_presenter.h"
#include "tutorial/script/user_guide_manager.h"

void RegisterTutorialComponents() {
    using qf::Components;
    Components::Register<GuideManager>();
    Components::Register<GuideTrigger>();
    Components::Register<GuideTarget>();
    Components::Register<EventGuideTrigger>();
    Components::Register<GuidePresenter>();
    Components::Register<GuideClickThrough>();
    Components::Register<FocusItem>();
    Components::Register<ScaleUpAndDown>();
    Components::Register<ScriptGuidePresenter>();
    Components::Register<SpriteLoader>();
    Components::Register<EventPenetrate>();
    Components::Register<CircleShaderController>();
    Components::Register<UserGuideManager>();
    Components::Register<InactiveOnTutorial>();
    Components::Register<QuillfraySpriteLoader>();
    Components::Register<打老家引导>();
    Components::Register<障碍物引导>();
    Components::Register<引导英雄上战场>();
    Components::Register<引导英雄上战场View>();
    Components::Register<DrawHandGuideView>();
    Components::Register<DrawHandMove>();
}
