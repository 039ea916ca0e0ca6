#pragma once
// The reference types that travel on the event bus, declared ahead of their own subsystems so that every channel
// key is fixed here. Each type gets its short name and its payload kind once, in this header; the subsystems that
// define the types include it instead of declaring the names again.
#include <string_view>

#include "core/framework/event_payload_kind.h"
#include "engine/base/type_name.h"

namespace qf {
class Template;
}

// Scene components (carried as handles).
class Character;
class DrawCanvas;
class Explosive;
class RecycleAnimatorTarget;

// Plain objects (carried as shared references).
class InkPool;
class LevelEntity;
struct PremiumData;
class MainBoxData;
class GameBonus;
class Product;

QF_TYPE_NAME(Character, "Character");
QF_TYPE_NAME(DrawCanvas, "DrawCanvas");
QF_TYPE_NAME(InkPool, "InkPool");
QF_TYPE_NAME(Explosive, "Explosive");
QF_TYPE_NAME(RecycleAnimatorTarget, "RecycleAnimatorTarget");
QF_TYPE_NAME(LevelEntity, "LevelEntity");
QF_TYPE_NAME(PremiumData, "PremiumData");
QF_TYPE_NAME(MainBoxData, "MainBoxData");
QF_TYPE_NAME(GameBonus, "GameBonus");
QF_TYPE_NAME(Product, "Product");
QF_TYPE_NAME(qf::Template, "Template");

QF_EVENT_COMPONENT_PAYLOAD(Character);
QF_EVENT_COMPONENT_PAYLOAD(DrawCanvas);
QF_EVENT_COMPONENT_PAYLOAD(Explosive);
QF_EVENT_COMPONENT_PAYLOAD(RecycleAnimatorTarget);
QF_EVENT_OBJECT_PAYLOAD(InkPool);
// A unit template (the chosen card's); templates are shared read-only.
QF_EVENT_OBJECT_PAYLOAD(const qf::Template);
QF_EVENT_OBJECT_PAYLOAD(LevelEntity);
QF_EVENT_OBJECT_PAYLOAD(PremiumData);
QF_EVENT_OBJECT_PAYLOAD(MainBoxData);
QF_EVENT_OBJECT_PAYLOAD(GameBonus);
QF_EVENT_OBJECT_PAYLOAD(Product);
