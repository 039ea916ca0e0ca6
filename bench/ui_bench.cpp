// A 500-element screen: an overlay canvas, a scroll area over a vertical layout of 20 rows of 4-card grids, each
// card an image with a button, an icon, two texts, a frame and a red dot. A full layout after dirtying, a clean
// layout phase, hit tests at random points, and building the draw list.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/base/log.h"
#include "engine/content/scene.h"
#include "engine/ui/registry.h"
#include "engine/ui/ui.h"

namespace {

using qf::Object;

// The anchors stay at their defaults here; callers that need others, such as the content and the
// red dot, change them afterwards on the same UIRect.
Object& Rect(Object& parent, const char* name, qf::Vector2 size) {
    Object& o = Object::Create(name, parent);
    o.AddComponent<qf::UIRect>().SetSizeDelta(size);
    return o;
}

// Borrowed pointers into the current world: they hold until the next qf::ResetWorld, which each
// benchmark calls at its end.
struct Screen {
    Object* canvas = nullptr;
    Object* content = nullptr;
    int elements = 0;
};

// Starts from an empty world, so repetitions don't pile up screens. The count ends at 5 + 20 * (1
// + 4 * 6) = 505.
Screen Build() {
    qf::Log::ClearSinks();
    qf::RegisterUIComponents();
    qf::ResetWorld();
    Screen s;
    Object& canvas = Object::Create("Canvas");
    canvas.AddComponent<qf::UICanvas>().FitScreen();
    canvas.AddComponent<qf::UIScaler>();
    qf::UIRouter::Ensure();
    Object& area = Rect(canvas, "Scroll", {700, 1200});
    area.AddComponent<qf::UIImage>();
    area.AddComponent<qf::UIClip>();
    Object& content = Rect(area, "Content", {0, 0});
    auto* cr = content.Get<qf::UIRect>();
    // Anchored along the whole top edge, so a size delta of 0 in x means the full width of the
    // scroll area. With the pivot on the top edge, added height extends the content downwards.
    cr->SetAnchors({0, 1}, {1, 1});
    cr->SetPivot({0.5f, 1});
    auto& scroll = area.AddComponent<qf::UIScrollArea>();
    scroll.content = qf::Ref<qf::UIRect>(cr);
    scroll.viewport = qf::Ref<qf::UIRect>(area.Get<qf::UIRect>());
    auto& v = content.AddComponent<qf::UIVerticalLayout>();
    v.spacing = 10;
    v.controlChildWidth = v.expandChildWidth = true;
    auto& fit = content.AddComponent<qf::UIFitContent>();
    // The height follows the rows: they need 20 * 220 + 19 * 10 = 4590 units against the area's
    // 1200, so most cards lie outside the clip.
    fit.verticalFit = qf::UIFitMode::PreferredSize;
    int n = 5;
    for (int r = 0; r < 20; ++r) {
        Object& row = Rect(content, "Row", {700, 220});
        auto& g = row.AddComponent<qf::UIGridLayout>();
        g.cellSize = {160, 210};
        // Four cells and three gaps take 4 * 160 + 3 * 10 = 670 of the row's 700 units.
        g.spacing = {10, 10};
        g.constraint = qf::UIGridConstraint::FixedColumnCount;
        g.constraintCount = 4;
        ++n;
        for (int c = 0; c < 4; ++c) {
            Object& card = Rect(row, "Card", {160, 210});
            card.AddComponent<qf::UIImage>();
            card.AddComponent<qf::UIButton>();
            Rect(card, "Icon", {120, 120}).AddComponent<qf::UIImage>();
            // The frame covers most of the card, so it is kept out of input and leaves the button
            // reachable; the red dot below is treated the same way.
            Rect(card, "Frame", {150, 200}).AddComponent<qf::UIImage>().catchesInput = false;
            Rect(card, "Name", {150, 40}).AddComponent<qf::UIText>().SetText("骑士");
            Rect(card, "Count", {150, 30}).AddComponent<qf::UIText>().SetText("12/30");
            Object& dot = Rect(card, "RedDot", {24, 24});
            dot.Get<qf::UIRect>()->SetAnchors({1, 1}, {1, 1});
            dot.AddComponent<qf::UIImage>().catchesInput = false;
            // The card itself and its five children.
            n += 6;
        }
    }
    // Laid out once before any timing, so the hit tests and the draw list work on final rects and
    // the clean-phase benchmark starts with nothing dirty.
    qf::ui::detail::LayoutPhase();
    s.canvas = &canvas;
    s.content = &content;
    s.elements = n;
    return s;
}

void BM_UIFullLayout(benchmark::State& state) {
    Screen s = Build();
    // Collected once outside the loop, so the tree search is not timed.
    auto layouts = s.canvas->FindAllInChildren<qf::UILayout>();
    for (auto _ : state) {
        // Without this only the first pass could have work to do; later ones would measure what
        // BM_UICleanLayoutPhase does.
        for (auto* l : layouts) l->SetDirty();
        qf::ui::detail::LayoutPhase();
    }
    state.counters["elements"] = s.elements;
    qf::ResetWorld();
}
BENCHMARK(BM_UIFullLayout)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UICleanLayoutPhase(benchmark::State& state) {
    Screen s = Build();
    for (auto _ : state) qf::ui::detail::LayoutPhase();
    qf::ResetWorld();
}
BENCHMARK(BM_UICleanLayoutPhase)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UIHitTest(benchmark::State& state) {
    Screen s = Build();
    // A fixed seed gives each repetition the same 100 points, drawn before the timing starts.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(0, 720), y(0, 1280);
    std::vector<qf::Vector2> points;
    for (int i = 0; i < 100; ++i) points.push_back({x(rng), y(rng)});
    for (auto _ : state) {
        for (auto p : points) benchmark::DoNotOptimize(qf::UIRouter::HitTop(p));
    }
    state.SetItemsProcessed(state.iterations() * 100);
    qf::ResetWorld();
}
BENCHMARK(BM_UIHitTest)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UIDrawList(benchmark::State& state) {
    Screen s = Build();
    // One list is rebuilt in place, so its construction stays out of the timing and the counters
    // below read the last build.
    qf::UIDrawList list;
    for (auto _ : state) {
        list.Build();
        benchmark::DoNotOptimize(list.meshes.size());
    }
    state.counters["meshes"] = static_cast<double>(list.meshes.size());
    state.counters["runs"] = static_cast<double>(list.runs.size());
    qf::ResetWorld();
}
BENCHMARK(BM_UIDrawList)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
