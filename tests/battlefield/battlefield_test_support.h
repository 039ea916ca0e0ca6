#pragma once
// Battlefield test helpers: unit templates made in code from the combat fixtures' melee soldier (with an ink
// consumer, a chosen unit kind and a model collider of a chosen size), a top-down main camera, drawing areas and
// canvases wired the way the battle scene wires them.
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "battlefield/draw/draw_area.h"
#include "battlefield/draw/draw_canvas.h"
#include "battlefield/ink/ink_consumer.h"
#include "battlefield/input/input_controller.h"
#include "battlefield/input/lines_effect.h"
#include "battlefield/register.h"
#include "core/config/draw_item.h"
#include "engine/base/json.h"
#include "engine/content/data_folder.h"
#include "engine/content/resources.h"
#include "engine/frame/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_target.h"
#include "support/combat_field.h"

namespace bftest {

// The layer of the drawing areas' colliders.
constexpr int kDrawLayer = 21;
constexpr uint32_t kDrawMask = 1u << kDrawLayer;

struct UnitSpec {
    std::string name = "Infantry";
    DrawItem drawItem = DrawItem::Infantry;
    bool inkConsumer = true;
    // The model's solid collider: a box of this size; none leaves the model with triggers only.
    std::optional<qf::Vector3> modelBox = qf::Vector3(1, 2, 1);
    std::string tag;  // "Base" for a base
    bool isHero = false;

    UnitSpec Named(std::string n) const {
        auto c = *this;
        c.name = std::move(n);
        return c;
    }
    UnitSpec Item(DrawItem d) const {
        auto c = *this;
        c.drawItem = d;
        return c;
    }
    UnitSpec Free() const {
        auto c = *this;
        c.inkConsumer = false;
        return c;
    }
    UnitSpec Box(std::optional<qf::Vector3> b) const {
        auto c = *this;
        c.modelBox = b;
        return c;
    }
    UnitSpec Tag(std::string t) const {
        auto c = *this;
        c.tag = std::move(t);
        return c;
    }
    UnitSpec Hero() const {
        auto c = *this;
        c.isHero = true;
        return c;
    }
};
inline UnitSpec Spec(std::string name) {
    return UnitSpec{}.Named(std::move(name));
}

// A unit template built from Units/MeleeSoldier, registered under "Units/<name>".
inline std::shared_ptr<const qf::Template> UnitTemplate(const UnitSpec& shape = {}) {
    std::string path = qf::Resources::root() + "/Units/MeleeSoldier.json";
    std::vector<uint8_t> bytes = qf::ReadFileBytes(path);
    qf::Json doc = qf::ParseJson(std::string(bytes.begin(), bytes.end()));
    qf::Json& root = doc["root"];
    root["name"] = shape.name;
    if (!shape.tag.empty()) root["tag"] = shape.tag;
    for (auto& c : root["components"])
        if (c["type"] == "DrawItemHolder")
            c["fields"] = {{"drawItem", static_cast<int>(shape.drawItem)}, {"isHero", shape.isHero}};
    if (shape.inkConsumer) root["components"].push_back({{"type", "InkConsumer"}});
    for (auto& child : root["children"]) {
        if (child["name"] != "Model") continue;
        qf::Json kept = qf::Json::array();
        for (auto& c : child["components"])
            if (c["type"] != "CapsuleCollider") kept.push_back(c);
        if (shape.modelBox) {
            qf::Vector3 s = *shape.modelBox;
            kept.push_back(
                {{"type", "BoxCollider"}, {"fields", {{"size", {s.x, s.y, s.z}}, {"center", {0, s.y / 2, 0}}}}});
        }
        child["components"] = kept;
    }
    auto asset = qf::Resources::FromText(qf::DumpJson(doc), "Units/" + shape.name);
    auto t = std::dynamic_pointer_cast<const qf::Template>(asset);
    if (!t) throw qf::KeyNotFoundError("not a template: " + shape.name);
    return t;
}

// A main camera looking straight down on the field from 40 units up, orthographic, 16 units half-size, drawing into
// a square 1024-pixel target: 32 pixels a unit, so whole pixels map to world X without rounding and strokes along X
// sample exact distances.
inline qf::Camera& TopCamera(qf::Vector3 over = qf::Vector3(8, 0, 15)) {
    qf::Object& o = qf::Object::Create("Main Camera");
    o.SetTag("MainCamera");
    o.SetPosition(over + qf::Vector3(0, 40, 0));
    o.SetRotation(qf::Quaternion::Euler(90, 0, 0));
    auto& camera = o.AddComponent<qf::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 16;
    camera.target = std::make_shared<qf::RenderTarget>(1024, 1024);
    return camera;
}

// The whole pixel over a world point.
inline qf::Vector2 ScreenOf(const qf::Camera& camera, qf::Vector3 world) {
    qf::Vector3 p = camera.WorldToScreenPoint(world);
    return {std::round(p.x), std::round(p.y)};
}

// A drawing area: a box collider on the drawing layer spanning [corner, far] in x and z, its top at y = 0.
inline DrawArea& Area(int group, qf::Vector3 corner, qf::Vector3 far) {
    qf::Object& o = qf::Object::Create(group == 0 ? "PlayerArea" : "EnemyArea");
    o.SetLayer(kDrawLayer);
    qf::Vector3 size(far.x - corner.x, 1, far.z - corner.z);
    o.SetPosition(qf::Vector3((corner.x + far.x) / 2, -0.5f, (corner.z + far.z) / 2));
    o.AddComponent<qf::BoxCollider>().SetSize(size);
    auto& area = o.AddComponent<DrawArea>();
    area.group = group;
    return area;
}

// The canvases by side under a DrawCanvasGroup; each canvas is set up on an inactive child, then activated, so that
// its creation sees the settings (the refill strategy, when given, starts then).
struct Canvases {
    DrawCanvasGroup* group = nullptr;
    DrawCanvas* player = nullptr;
    DrawCanvas* enemy = nullptr;
};

inline Canvases MakeCanvases(std::shared_ptr<const qf::Template> unit, IFillInkStrategy* playerStrategy = nullptr,
                             qf::Object* unitParent = nullptr) {
    Canvases out;
    qf::Object& g = qf::Object::Create("DrawCanvasGroup");
    out.group = &g.AddComponent<DrawCanvasGroup>();
    for (int side = 0; side < 2; ++side) {
        qf::Object& child = qf::Object::Create(side == 0 ? "PlayerCanvas" : "EnemyCanvas", g);
        child.SetActive(false);
        auto& canvas = child.AddComponent<DrawCanvas>();
        canvas.group = side;
        canvas.prefab = unit;
        canvas.rotation = qf::Vector3(0, side == 0 ? 0.0f : 180.0f, 0);
        canvas.prefabLayer = qf::LayerMask(1u << 8);
        canvas.canvasLayer = qf::LayerMask(kDrawMask);
        if (unitParent) canvas.instanceParent = qf::Ref<qf::Object>(unitParent);
        if (side == 0 && playerStrategy) canvas.m_FillInkStrategy = qf::Ref<IFillInkStrategy>(playerStrategy);
        child.SetActive(true);
        (side == 0 ? out.player : out.enemy) = &canvas;
    }
    return out;
}

// A line template (inactive) and the trail pool.
inline LinesEffect& MakeLines() {
    qf::Object& pre = qf::Object::Create("LinePre");
    pre.SetActive(false);
    auto& preLine = pre.AddComponent<qf::LineDrawer>();
    qf::Object& o = qf::Object::Create("LinesEffect");
    auto& lines = o.AddComponent<LinesEffect>();
    lines.LinePre = qf::Ref<qf::LineDrawer>(preLine);
    lines.defaultStartWidth = 0.3f;
    lines.defaultEndWidth = 0.1f;
    lines.defaultColors.keys = {{0, qf::Color(1, 1, 1, 1)}, {1, qf::Color(0, 0, 1, 1)}};
    return lines;
}

inline InputController& MakeInput(DrawCanvasGroup& group, LinesEffect& lines) {
    auto& input = qf::Object::Create("InputController").AddComponent<InputController>();
    input.drawCanvasLayer = qf::LayerMask(kDrawMask);
    input.drawCanvasGroup = qf::Ref<DrawCanvasGroup>(group);
    input.lineEffect = qf::Ref<LinesEffect>(lines);
    return input;
}

// The combat field (ground, nav mesh, bases) with the battlefield's components registered.
class BattlefieldField : public CombatField {
public:
    explicit BattlefieldField(bool field = true) : CombatField(field) { RegisterBattlefieldComponents(); }
};

}  // namespace bftest
