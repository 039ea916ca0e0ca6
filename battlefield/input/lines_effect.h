#pragma once
// The stroke trails: a small pool of line drawers, each faded out over 4 s after its stroke and then reused.
#include <string_view>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/render/drawers.h"

class LinesEffect : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "LinesEffect";
    static constexpr float kFadeSeconds = 4;

    std::vector<qf::Ref<qf::LineDrawer>> linePool;
    qf::Ref<qf::LineDrawer> LinePre;
    float defaultStartWidth = 0.5f;
    float defaultEndWidth = 0.5f;
    qf::ColorGradient defaultColors;

    template <class V>
    void Describe(V& v) {
        v("linePool", linePool);
        v("LinePre", LinePre);
        v("defaultStartWidth", defaultStartWidth);
        v("defaultEndWidth", defaultEndWidth);
    }

    // The first line whose object is inactive, else a new copy of LinePre under this object; prepared with no points,
    // active, the default gradient and widths. Null without a template when no line is free.
    qf::LineDrawer* CreateLine();
    // Fades both end colours to alpha 0 over 4 s, then deactivates the line (which frees it).
    void OverLine(qf::LineDrawer& line);
};
