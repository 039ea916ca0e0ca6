#pragma once
// The drawing areas, the canvases by side, the unit-kind marker's switcher.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/config/character_mapping.h"
#include "engine/content/template.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/physics/collider.h"

class DrawCanvas;

// On a drawing area's collider: the side whose canvas a touch on it feeds.
class DrawArea : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "DrawArea";
    int32_t group = 0;
    qf::Ref<qf::BoxCollider> box;
    template <class V>
    void Describe(V& v) {
        v("group", group);
    }
    void OnStart() override;
};

// The battle scene's canvases: child i carries the canvas of side i.
class DrawCanvasGroup : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "DrawCanvasGroup";
    // The canvas of child i; null when the child has none. ArgumentError outside 0..Count()-1.
    DrawCanvas* operator[](int i) const;
    int Count() const;
    // The children's canvases in child order (children without one are skipped).
    std::vector<DrawCanvas*> Canvases() const;
    // Sets every child canvas's template.
    void SetPrefab(std::shared_ptr<const qf::Template> unitTemplate);
};

// Sets every canvas's template to the one mapped to the unit kind of the DrawItemHolder on its own object.
class DrawSwitcher : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "DrawSwitcher";
    qf::Ref<DrawCanvasGroup> canvasGroup;
    template <class V>
    void Describe(V& v) {
        v("canvasGroup", canvasGroup);
    }
    void Switch();
};
