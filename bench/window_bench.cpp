// The desktop renderer under a private Xvfb with Mesa's software renderer: 300 lit units of two sides (a low-poly
// body each), a stroke line, and a battle UI (a top bar with texts, a card row of eight buttons with labels, an ink
// bar). Measured: one draw of the whole frame into the off-screen frame, waiting for the GPU work to finish.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/content/scene.h"
#include "engine/frame/engine.h"
#include "engine/object/object.h"
#include "engine/platform/window/desktop_window.h"
#include "engine/render/camera.h"
#include "engine/render/drawers.h"
#include "engine/render/effects.h"
#include "engine/render/mesh.h"
#include "engine/ui/ui.h"
#include "support/xvfb.h"

namespace {

// Each side adds a wall quad (4 vertices, 6 indices) and a wedge of the top (3 and 3), so the mesh
// has 8 * 7 = 56 vertices and 8 * 9 = 72 indices. The bottom is left open.
std::shared_ptr<const qf::Mesh> Body() {
    // An eight-sided prism: a low-poly unit body.
    auto m = std::make_shared<qf::Mesh>();
    std::vector<qf::Vector3> v, n;
    std::vector<int32_t> idx;
    const int sides = 8;
    for (int i = 0; i < sides; ++i) {
        // Side 0 runs from angle 0 to 0.785, that is from (0.4, 0, 0) to about (0.283, 0, 0.283).
        const float a0 = 6.2831853f * static_cast<float>(i) / sides, a1 = 6.2831853f * static_cast<float>(i + 1) / sides;
        const qf::Vector3 p0{0.4f * std::cos(a0), 0, 0.4f * std::sin(a0)}, p1{0.4f * std::cos(a1), 0, 0.4f * std::sin(a1)};
        // The direction through the middle of the edge, shared by all four wall vertices, makes
        // the wall shade flat. Neighbouring walls therefore need their own copies of the corner
        // points.
        const qf::Vector3 nrm = qf::Vector3((p0.x + p1.x) * 0.5f, 0, (p0.z + p1.z) * 0.5f).normalized();
        // The index base must be read before the vertices are added: 0 for side 0, 7 for side 1.
        // The top wedge does the same with t, which is b + 4.
        const auto b = static_cast<int32_t>(v.size());
        for (qf::Vector3 p : {p0, p1, p1 + qf::Vector3(0, 1, 0), p0 + qf::Vector3(0, 1, 0)}) {
            v.push_back(p);
            n.push_back(nrm);
        }
        for (int32_t k : {0, 1, 2, 0, 2, 3}) idx.push_back(b + k);
        const auto t = static_cast<int32_t>(v.size());
        for (qf::Vector3 p : {qf::Vector3(0, 1, 0), p1 + qf::Vector3(0, 1, 0), p0 + qf::Vector3(0, 1, 0)}) {
            v.push_back(p);
            n.push_back({0, 1, 0});
        }
        for (int32_t k : {0, 1, 2}) idx.push_back(t + k);
    }
    m->SetVertices(v);
    m->SetNormals(n);
    m->SetSubMeshCount(1);
    m->SetIndices(0, idx);
    return m;
}

qf::Object& Element(qf::Object& parent, const std::string& name, qf::Vector2 pos, qf::Vector2 size) {
    qf::Object& o = qf::Object::Create(name, parent);
    auto& r = o.AddComponent<qf::UIRect>();
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(pos);
    return o;
}

// The label's box is fixed at 200 by 60 whatever the parent's size, so on an 84-wide card it
// reaches past both edges.
void Label(qf::Object& parent, const std::string& text, int size, std::shared_ptr<const qf::UIFont> font) {
    auto& t = Element(parent, "Label", {0, 0}, {200, 60}).AddComponent<qf::UIText>();
    t.SetFont(std::move(font));
    t.SetFontSize(size);
    t.SetText(text);
}

// Each setup failure reports its text through SkipWithError and returns before anything is timed.
// The scene is built in an inner block, so its local handles to the body, materials and font are
// gone before the loop; the world's components keep what they use.
void BM_WindowDraw300UnitsWithBattleUi(benchmark::State& state) {
    // Declared before the window, so the display server outlives it on every path.
    qf::test::XvfbServer xvfb;
    if (!xvfb.ok()) {
        state.SkipWithError(xvfb.error().c_str());
        return;
    }
    qf::InstallRenderData();
    qf::RegisterUIComponents();
    qf::ResetWorld();
    // A root under the source directory makes the assets load whatever the working directory is;
    // the relative root is put back at the end.
    qf::Resources::SetRoot(QF_SOURCE_DIR "/assets");
    qf::WindowOptions options;
    // With vsync on, a draw could wait for the display's refresh and the time would show that
    // wait.
    options.vsync = false;
    std::string error;
    auto window = qf::DesktopWindow::Open(options, &error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        auto& cam = qf::Object::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.SetPosition({0, 30, -22});
        // The position must be set first, because LookAt derives the rotation from it. The camera
        // ends up about 37 units from the origin, looking down at roughly 54 degrees.
        cam.LookAt(qf::Vector3::zero());
        cam.AddComponent<qf::Camera>().clearColor = qf::Color(0.35f, 0.55f, 0.3f, 1);
        auto body = Body();
        // Builds the material from JSON text; red gets the colour [0.850000,0.200000,0.150000,1].
        // The cast yields null if the text gives anything other than a Material.
        auto side = [](float r, float g, float b, const char* name) {
            return std::dynamic_pointer_cast<const qf::Material>(qf::Resources::FromText(
                std::string(R"({"type": "Material", "shader": "unit/side", "colors": {"_Color": [)") +
                    std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + ",1]}}",
                name));
        };
        auto red = side(0.85f, 0.2f, 0.15f, "Materials/BenchRed"), blue = side(0.15f, 0.3f, 0.85f, "Materials/BenchBlue");
        for (int i = 0; i < 300; ++i) {
            const bool enemy = i % 2 == 1;
            auto& u = qf::Object::Create("Unit");
            // Even i is one side, odd i the other, and a pair shares its column. Each side fills 5
            // rows of 30: i = 61 gives column 0, row 1, so x = -14.5 and z = 3 + 1.2 = 4.2. The
            // last rows stand at z = 7.8 and -7.8.
            u.SetPosition({-14.5f + static_cast<float>((i / 2) % 30), 0, (enemy ? 3.0f : -3.0f) + static_cast<float>(i / 60) * (enemy ? 1.2f : -1.2f)});
            // All 300 units share one mesh and two materials, which is what the items and calls
            // counters should be read against.
            u.AddComponent<qf::MeshHolder>().SetMesh(body);
            u.AddComponent<qf::MeshDrawer>().SetMaterial(enemy ? blue : red);
        }
        auto& line = qf::Object::Create("Stroke").AddComponent<qf::LineDrawer>();
        std::vector<qf::Vector3> pts;
        // 21 points from x = -10 to 10, with z cycling through -8, -7.7 and -7.4, so the line has
        // a corner at nearly every point.
        for (int i = 0; i <= 20; ++i) pts.push_back({-10.0f + static_cast<float>(i), 0.1f, -8.0f + 0.3f * static_cast<float>(i % 3)});
        line.SetPositions(pts);
        line.startWidth = line.endWidth = 0.3f;

        auto font = qf::Resources::Load<qf::UIFont>("UI/Fonts/Main");
        auto& canvas = qf::Object::Create("BattleCanvas");
        canvas.AddComponent<qf::UICanvas>().FitScreen();
        qf::UIRouter::Ensure();
        auto& top = Element(canvas, "TopBar", {0, 590}, {720, 100});
        top.AddComponent<qf::UIImage>().color = qf::Color(0, 0, 0, 0.5f);
        Label(top, "第 12 关  剩余时间 01:30", 32, font);
        for (int i = 0; i < 8; ++i) {
            // Centres run from -315 to 315 in steps of 90; with a width of 84 that leaves gaps of
            // 6 and a row 714 wide.
            auto& card = Element(canvas, "Card", {-315.0f + 90.0f * static_cast<float>(i), -560}, {84, 120});
            card.AddComponent<qf::UIImage>().color = qf::Color(0.9f, 0.8f, 0.5f, 1);
            card.AddComponent<qf::UIButton>();
            Label(card, i % 2 ? "弓箭手" : "步兵", 22, font);
        }
        auto& ink = Element(canvas, "Ink", {0, -470}, {600, 24});
        ink.AddComponent<qf::UIImage>().color = qf::Color(0.2f, 0.2f, 0.9f, 1);
    }
    qf::Engine::Step(1.0 / 60);  // the first frame rasterises the glyphs and uploads the meshes
    for (auto _ : state) window->Draw();
    // The stats must be read before window.reset() below; they describe the window's drawing, not
    // a sum kept here.
    state.counters["items"] = static_cast<double>(window->stats().drawItems);
    state.counters["calls"] = static_cast<double>(window->stats().drawCalls);
    // The window is closed explicitly while both the world and the display server still exist.
    window.reset();
    qf::ResetWorld();
    qf::Resources::SetRoot("assets");
}
BENCHMARK(BM_WindowDraw300UnitsWithBattleUi)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
