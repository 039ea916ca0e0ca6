// The desktop window under a private Xvfb with Mesa's software renderer: what it draws (read back from its
// off-screen frame), how window events reach the engine, and how closing it ends the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/resources.h"
#include "engine/frame/app.h"
#include "engine/frame/engine.h"
#include "engine/frame/input.h"
#include "engine/frame/testing.h"
#include "engine/object/object.h"
#include "engine/platform/window/desktop_window.h"
#include "engine/render/camera.h"
#include "engine/render/drawers.h"
#include "engine/render/effects.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/ui/ui.h"
#include "support/xvfb.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Goes through the JSON text form of a material, with the colour channels as decimal numbers.
// Shader and name are pasted in unescaped. The result is null if the asset is not a Material.
std::shared_ptr<const qf::Material> MakeMaterial(const std::string& shader, qf::Color c, const std::string& name) {
    const std::string text = R"({"type": "Material", "shader": ")" + shader + R"(", "colors": {"_Color": [)" +
                             std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
                             std::to_string(c.a) + "]}}";
    return std::dynamic_pointer_cast<const qf::Material>(qf::Resources::FromText(text, "Materials/" + name));
}

// A unit cube around the origin. Corners are not shared between faces, because each face needs its
// own normal for flat shading: 6 faces give 24 vertices and 36 indices.
std::shared_ptr<const qf::Mesh> Cube() {
    auto m = std::make_shared<qf::Mesh>();
    std::vector<qf::Vector3> v, n;
    std::vector<int32_t> idx;
    const qf::Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float s : {-1.0f, 1.0f}) {
            // The two axes in the plane of the face are the next ones in cyclic order. For a = 0
            // the normal runs along x, u along y and w along z, with u and w half a unit long, so
            // that c plus or minus both gives the corners.
            const qf::Vector3 nrm = axes[a] * s, u = axes[(a + 1) % 3] * 0.5f, w = axes[(a + 2) % 3] * 0.5f;
            const qf::Vector3 c = nrm * 0.5f;
            // Taken before the four corners are added, so it is the index of the first of them.
            // The second face has base 4 and the triangles 4, 5, 6 and 4, 6, 7.
            const auto base = static_cast<int32_t>(v.size());
            for (qf::Vector3 p : {c - u - w, c + u - w, c + u + w, c - u + w}) {
                v.push_back(p);
                n.push_back(nrm);
            }
            for (int32_t k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
        }
    m->SetVertices(v);
    m->SetNormals(n);
    m->SetSubMeshCount(1);
    m->SetIndices(0, idx);
    return m;
}

// Takes the result of WorldToScreenPoint as it is and rounds to the nearest pixel; the depth in z
// is ignored.
qf::Color32 PixelAt(const qf::Texture& frame, qf::Vector3 screen) {
    return frame.GetPixel(static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)));
}

// Adds up the differences of the three colour channels and leaves alpha out. Small rounding
// differences count as equal: 26, 26, 26 against 36, 36, 36 gives exactly 30, which is not yet
// different.
bool Differs(qf::Color32 a, qf::Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
}

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window needs a running X server, so a server that failed to start ends SetUp here.
        // TearDown still runs after that, which is why it must cope with a null window and with
        // leak tracking that was never switched off.
        ASSERT_TRUE(xvfb.ok()) << xvfb.error();
#if defined(__SANITIZE_ADDRESS__)
        // The GL driver and the window system keep allocations for the life of the process (in libraries that
        // are unloaded before the leak check can name them); they are not ours to free.
        __lsan_disable();
        // The disable and enable calls must pair up, and the assertion above can return before
        // this point.
        lsanDisabled = true;
#endif
        qf::InstallRenderData();
        qf::WindowOptions o;
        // Frames then need not wait for a display refresh.
        o.vsync = false;
        std::string error;
        window = qf::DesktopWindow::Open(o, &error);
        ASSERT_NE(window, nullptr) << error;
    }
    void TearDown() override {
        // Closed while the X server and the world still exist, and before leak tracking is
        // switched on again, so that allocations made by the driver during shutdown are left out
        // too.
        window.reset();
#if defined(__SANITIZE_ADDRESS__)
        if (lsanDisabled) __lsan_enable();
#endif
    }
    bool lsanDisabled = false;

    // Looks down at the origin from above and behind, so larger z is farther away. The clear
    // colour of 0.1 becomes 26 in eight bits, the value the drawing test expects in an empty
    // corner.
    qf::Camera& MainCamera() {
        auto& o = qf::Object::Create("Main Camera");
        o.SetTag("MainCamera");
        o.SetPosition({0, 12, -9});
        o.LookAt(qf::Vector3::zero());
        auto& cam = o.AddComponent<qf::Camera>();
        cam.clearColor = qf::Color(0.1f, 0.1f, 0.1f, 1);
        return cam;
    }

    // Members are destroyed in reverse order, so the server is declared first to outlast the world
    // and the window.
    qf::test::XvfbServer xvfb;
    qf::TestWorld world;
    std::unique_ptr<qf::DesktopWindow> window;
};

TEST_F(DesktopWindowTest, TheScreenIsTheWindowAtTheLogicalAspect) {
    EXPECT_EQ(qf::App::screenWidth(), window->width());
    EXPECT_EQ(qf::App::screenHeight(), window->height());
    // The ratio is 0.5625. The tolerance leaves room for a window size rounded to whole pixels.
    EXPECT_NEAR(static_cast<double>(window->width()) / window->height(), 720.0 / 1280.0, 0.01);
}

TEST_F(DesktopWindowTest, DrawsUnitsOfBothSidesAndALineOverTheBackground) {
    qf::Camera& cam = MainCamera();
    auto cube = Cube();
    auto red = MakeMaterial("unit/side", qf::Color(0.9f, 0.15f, 0.1f, 1), "Red");
    auto blue = MakeMaterial("unit/side", qf::Color(0.1f, 0.2f, 0.9f, 1), "Blue");
    std::vector<qf::Vector3> redUnits, blueUnits;
    for (int i = 0; i < 5; ++i) {
        for (bool enemy : {false, true}) {
            auto& u = qf::Object::Create(enemy ? "Enemy" : "Ally");
            // Five columns at x -4, -2, 0, 2 and 4. Allies stand at z -3, nearer to the camera,
            // and enemies at z 3. With y at 0.5 the unit cubes rest on the ground plane.
            const qf::Vector3 at{-4.0f + 2.0f * static_cast<float>(i), 0.5f, enemy ? 3.0f : -3.0f};
            u.SetPosition(at);
            u.AddComponent<qf::MeshHolder>().SetMesh(cube);
            u.AddComponent<qf::MeshDrawer>().SetMaterial(enemy ? blue : red);
            (enemy ? blueUnits : redUnits).push_back(at);
        }
    }
    auto& line = qf::Object::Create("Stroke").AddComponent<qf::LineDrawer>();
    line.SetPositions({{-4, 0.1f, 0}, {4, 0.1f, 0}});
    line.startWidth = line.endWidth = 0.4f;
    line.SetStartColor(qf::Color(0.1f, 0.9f, 0.2f, 1));
    line.SetEndColor(qf::Color(0.1f, 0.9f, 0.2f, 1));

    world.Frames(1);
    auto frame = window->ReadFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->width(), window->width());

    // A corner pixel that no unit and no part of the line covers, used as the reference for the
    // checks below.
    const qf::Color32 background = frame->GetPixel(2, 2);
    EXPECT_EQ(background.r, 26);  // the camera's clear colour
    for (const auto& p : redUnits) {
        const qf::Color32 c = PixelAt(*frame, cam.WorldToScreenPoint(p));
        EXPECT_TRUE(Differs(c, background)) << "ally unit at x " << p.x;
        // Compares channels with each other and not with the material's colour, since shading may
        // change the brightness.
        EXPECT_GT(c.r, c.b) << "ally unit at x " << p.x;
    }
    for (const auto& p : blueUnits) {
        const qf::Color32 c = PixelAt(*frame, cam.WorldToScreenPoint(p));
        EXPECT_TRUE(Differs(c, background)) << "enemy unit at x " << p.x;
        EXPECT_GT(c.b, c.r) << "enemy unit at x " << p.x;
    }
    // x = 1 lies in the gap between the columns at 0 and 2, so the line is read where no cube
    // covers it.
    const qf::Color32 l = PixelAt(*frame, cam.WorldToScreenPoint({1, 0.1f, 0}));
    EXPECT_TRUE(Differs(l, background));
    EXPECT_GT(l.g, l.r);
    // Ten units and one line make 11 items.
    EXPECT_GT(window->stats().drawItems, 10u);
}

TEST_F(DesktopWindowTest, ARenderTargetCameraDrawsFirstAndAGrayEffectDrawsThroughItsMaterial) {
    qf::Camera& cam = MainCamera();
    auto& unit = qf::Object::Create("Unit");
    unit.AddComponent<qf::MeshHolder>().SetMesh(Cube());
    unit.AddComponent<qf::MeshDrawer>().SetMaterial(MakeMaterial("Mesh/Unlit", qf::Color(1, 0, 0, 1), "Pure"));
    // Sits on the object of the main camera and sends its picture through one material. The test
    // swaps that material between frames, so one component serves the gray effect and both masks.
    struct Gray : qf::Component, qf::IImageEffect {
        std::shared_ptr<const qf::Material> material;
        void OnImageEffect(qf::ImageEffectPass& pass) override { pass.Through(material); }
    };
    auto& effect = cam.object().AddComponent<Gray>();
    effect.material = MakeMaterial("Materials/Gray", qf::Color::white(), "Gray");
    // A second camera drawing into a target must not touch the screen.
    auto& side = qf::Object::Create("Portrait Camera");
    auto& portrait = side.AddComponent<qf::Camera>();
    portrait.target = std::make_shared<qf::RenderTarget>(64, 64, 16);
    // If this camera drew to the screen, its green would show up in the corner pixel read below.
    portrait.clearColor = qf::Color(0, 1, 0, 1);
    portrait.order = 10;

    world.Frames(1);
    auto frame = window->ReadFrame();
    ASSERT_NE(frame, nullptr);
    const qf::Color32 c = PixelAt(*frame, cam.WorldToScreenPoint({0, 0.5f, 0}));
    // Rules out black, for which the two comparisons after it would also hold. The unit is pure
    // red before the effect, so equal channels can only come from the gray material.
    EXPECT_GT(c.r, 40);
    EXPECT_NEAR(c.r, c.g, 2) << "drawn through the gray material";
    EXPECT_NEAR(c.r, c.b, 2);
    const qf::Color32 bg = frame->GetPixel(2, 2);
    EXPECT_LT(bg.g, 60) << "the target camera's green clear stays in its target";

    // The camera masks: a circle reveal away from the unit hides it; an unlock reveal below it dims it.
    const qf::Vector3 at = cam.WorldToScreenPoint({0, 0.5f, 0});
    // A radius of 20 around 10, 10 covers just a corner of the screen, while the unit stands near
    // the middle and must come out black.
    auto circle = std::dynamic_pointer_cast<const qf::Material>(qf::Resources::FromText(
        R"({"type": "Material", "shader": "Camera/CircleMask", "floats": {"_Radius": 20}, "vectors": {"_Pos": [10, 10, 0, 0]}})",
        "Materials/CircleMask"));
    auto unlock = std::dynamic_pointer_cast<const qf::Material>(qf::Resources::FromText(
        R"({"type": "Material", "shader": "Camera/UnlockMask", "floats": {"_VisibleHeight": 0.1}})",
        "Materials/UnlockMask"));
    effect.material = circle;
    world.Frames(1);
    EXPECT_EQ(PixelAt(*window->ReadFrame(), at).r, 0);
    effect.material = unlock;
    world.Frames(1);
    const qf::Color32 dimmed = PixelAt(*window->ReadFrame(), at);
    // The lower bound tells dimmed from the black of the circle mask, the upper one from the
    // unit's full red of 255.
    EXPECT_GT(dimmed.r, 20);
    EXPECT_LT(dimmed.r, 80);
}

// Window events go through the same queue as the mouse: SDL's top-left pixels become the engine's bottom-left ones.
TEST_F(DesktopWindowTest, TheLeftButtonIsTheFingerAndKeysReachTheKeyInput) {
    // The event starts zeroed, so fields not set here, such as the window id, are 0. The
    // coordinates are SDL's, with y counted down from the top.
    auto push = [](Uint32 type, int x, int y, Uint8 button) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = 0;
        SDL_PushEvent(&e);
    };
    // The pointer enters where the server has it; put it where the press will be, as a real mouse would be.
    SDL_WarpMouseInWindow(nullptr, 100, 40);
    // The X server reports the warp in its own time. The wait, the pump and the frame use up that
    // motion, so it cannot arrive later and move the pointer during the press.
    SDL_Delay(50);
    window->PumpEvents();
    world.Frames(1);
    push(SDL_MOUSEBUTTONDOWN, 100, 40, SDL_BUTTON_LEFT);
    window->PumpEvents();
    world.Frames(1);
    EXPECT_TRUE(qf::Input::pointerPressed());
    const qf::Vector2 p = qf::Input::pointerPosition();
    EXPECT_FLOAT_EQ(p.x, 100);
    // Rows run from 0 to height - 1, so SDL's row 40 is the engine's row height - 41. Leaving out
    // the 1 would put clicks one pixel too high.
    EXPECT_FLOAT_EQ(p.y, static_cast<float>(window->height() - 1 - 40));

    // Released at another place than the press, to show that the position follows the release. The
    // release and both keys are pumped together and must all be seen in the same frame.
    push(SDL_MOUSEBUTTONUP, 120, 50, SDL_BUTTON_LEFT);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    // SDL_PushEvent copies the event into the queue, so the same struct can be changed and pushed
    // again.
    key.key.keysym.sym = SDLK_BACKQUOTE;
    SDL_PushEvent(&key);
    window->PumpEvents();
    world.Frames(1);
    EXPECT_TRUE(qf::Input::pointerReleased());
    EXPECT_FALSE(qf::Input::pointerHeld());
    EXPECT_FLOAT_EQ(qf::Input::pointerPosition().x, 120);
    EXPECT_TRUE(qf::Input::KeyPressed(qf::Key::Escape));
    EXPECT_TRUE(qf::Input::KeyPressed(qf::Key::BackQuote));

    // The right button, the wheel and typed text reach their own inputs; the finger stays up.
    push(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    // SDL carries the wheel movement both as a whole and as a precise number, so both are filled
    // in, as in a real event.
    wheel.wheel.preciseY = 2;
    SDL_PushEvent(&wheel);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text field of an SDL event is a fixed array. The two characters take six bytes in UTF-8,
    // and snprintf adds the terminator.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "战斗");
    SDL_PushEvent(&text);
    window->PumpEvents();
    world.Frames(1);
    EXPECT_TRUE(qf::Input::ButtonPressed(qf::PointerButton::Secondary));
    // The right button went down in this same frame, so these two checks show that it is not taken
    // for the finger.
    EXPECT_FALSE(qf::Input::pointerPressed());
    EXPECT_FALSE(qf::Input::pointerHeld());
    EXPECT_FLOAT_EQ(qf::Input::wheelDelta(), 2);
    EXPECT_EQ(qf::Input::TextTyped(), "战斗");
}

// A panel with Chinese text in the game's font and a button, on an overlay canvas over the scene.
class DesktopWindowUiTest : public DesktopWindowTest {
protected:
    void SetUp() override {
        DesktopWindowTest::SetUp();
        qf::RegisterUIComponents();
        qf::Resources::SetRoot(QF_SOURCE_DIR "/assets");
    }
    void TearDown() override {
        // Empties the world while the window is still open, as the base call closes it. The root
        // goes back to the relative path so that the source tree does not stay set for later
        // tests.
        qf::ResetWorld();
        qf::Resources::SetRoot("assets");
        DesktopWindowTest::TearDown();
    }
    // Returns the object with its rect already in place and sized, ready for an image, a text or a
    // button to be added.
    static qf::Object& Element(qf::Object& parent, const std::string& name, qf::Vector2 pos, qf::Vector2 size) {
        qf::Object& o = qf::Object::Create(name, parent);
        auto& r = o.AddComponent<qf::UIRect>();
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(pos);
        return o;
    }
    // A press and a release through the window system's event queue, at an engine pixel.
    void Click(qf::Vector2 p) {
        // Turns the engine's bottom-left pixel back into SDL's top-left one: in a window 1280
        // high, y 300 becomes row 979.
        const int x = static_cast<int>(p.x), y = window->height() - 1 - static_cast<int>(p.y);
        // The real pointer is moved too, and its motion is used up first. Otherwise a late motion
        // event could pull the pointer away between press and release.
        SDL_WarpMouseInWindow(nullptr, x, y);
        SDL_Delay(50);
        window->PumpEvents();
        world.Frames(1);
        // Each event gets its own pump and frame, so the press and the release are seen in
        // separate frames, as with a real click.
        for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
            window->PumpEvents();
            world.Frames(1);
        }
    }
};

TEST_F(DesktopWindowUiTest, ChineseTextIsDrawnOnItsPanelAndAClickReachesTheButtonUnderIt) {
    MainCamera();
    auto& canvas = qf::Object::Create("Canvas");
    canvas.AddComponent<qf::UICanvas>().FitScreen();
    // The router passes a click to the element under the pointer; the button depends on it to hear
    // the click below.
    qf::UIRouter::Ensure();
    auto& panel = Element(canvas, "Panel", {0, 200}, {600, 300});
    panel.AddComponent<qf::UIImage>().color = qf::Color(0.1f, 0.1f, 0.4f, 1);
    auto& label = Element(panel, "Title", {0, 0}, {560, 120});
    auto& text = label.AddComponent<qf::UIText>();
    text.SetFont(qf::Resources::Load<qf::UIFont>("UI/Fonts/Main"));
    ASSERT_NE(text.font(), nullptr);
    text.SetFontSize(64);
    text.SetText("战斗开始");
    text.color = qf::Color::white();
    auto& buttonObj = Element(canvas, "Go", {0, -300}, {240, 120});
    buttonObj.AddComponent<qf::UIImage>().color = qf::Color(0.9f, 0.6f, 0.1f, 1);
    auto& button = buttonObj.AddComponent<qf::UIButton>();
    int clicks = 0;
    button.clicked.Add([&] { ++clicks; });

    world.Frames(2);
    // A fallback font might lack these characters, and then the pixel counts below would say
    // nothing about the game's font.
    ASSERT_FALSE(text.font()->usesFallback()) << "the game's font is installed by scripts/setup";
    auto frame = window->ReadFrame();
    ASSERT_NE(frame, nullptr);
    auto corners = label.Get<qf::UIRect>()->WorldCorners();
    int white = 0, panelColoured = 0;
    // Corner 0 has the low x and y and corner 2 the high ones, so the loops visit the label's
    // rectangle and not the whole panel.
    for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[2].y); ++y)
        for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x) {
            const qf::Color32 c = frame->GetPixel(x, y);
            // The panel's colour is about 26, 26, 102 in eight bits, so it fits the second test
            // and not the first. Blended pixels at the edges of the glyphs may count as neither.
            if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
            if (c.r < 40 && c.b > 80) ++panelColoured;
        }
    EXPECT_GT(white, 500) << "the glyphs stand out of the panel";
    EXPECT_GT(panelColoured, white) << "around them the panel shows";
    // The button's face is drawn where the router hits it.
    auto bc = buttonObj.Get<qf::UIRect>()->WorldCorners();
    const qf::Vector2 centre{(bc[0].x + bc[2].x) * 0.5f, (bc[0].y + bc[2].y) * 0.5f};
    const qf::Color32 face = frame->GetPixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
    // The button's orange is about 230, 153, 26, which these two bounds tell from the panel and
    // from the background.
    EXPECT_GT(face.r, 200);
    EXPECT_LT(face.b, 60);

    Click(centre);
    EXPECT_EQ(clicks, 1);
    // In canvas units the button reaches only 60 above its centre, so this point misses it and the
    // count must stay at 1.
    Click({centre.x, centre.y + 200});  // beside it
    EXPECT_EQ(clicks, 1);
}

// A portrait camera draws into its target first; a raw image on the overlay shows what it drew, and a released
// target shows nothing.
TEST_F(DesktopWindowUiTest, ARawImageShowsWhatACameraDrewIntoItsRenderTarget) {
    MainCamera();
    auto& side = qf::Object::Create("Portrait Camera");
    side.SetPosition({0, 0, -5});
    auto& portrait = side.AddComponent<qf::Camera>();
    portrait.target = std::make_shared<qf::RenderTarget>(64, 64, 16);
    portrait.clearColor = qf::Color(0, 1, 0, 1);
    portrait.order = 10;
    auto& canvas = qf::Object::Create("Canvas");
    canvas.AddComponent<qf::UICanvas>().FitScreen();
    auto& shown = Element(canvas, "Portrait", {-150, 0}, {200, 200});
    auto& raw = shown.AddComponent<qf::UIRawImage>();
    // The camera and the image share one target, so what the camera draws is shown without a copy
    // made here.
    raw.renderTarget = portrait.target;
    auto& empty = Element(canvas, "NeverDrawn", {150, 0}, {200, 200});
    // A target of its own that no camera is given, to compare with the drawn one beside it.
    empty.AddComponent<qf::UIRawImage>().renderTarget = std::make_shared<qf::RenderTarget>(32, 32);

    world.Frames(1);
    // Halfway between two opposite corners. It is a Vector3 with z 0 because that is what PixelAt
    // takes.
    auto centre = [](qf::Object& o) {
        auto c = o.Get<qf::UIRect>()->WorldCorners();
        return qf::Vector3{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f, 0};
    };
    auto frame = window->ReadFrame();
    ASSERT_NE(frame, nullptr);
    const qf::Color32 background = frame->GetPixel(2, 2);
    const qf::Color32 p = PixelAt(*frame, centre(shown));
    EXPECT_GT(p.g, 200) << "the target camera's green clear";
    EXPECT_LT(p.r, 40);
    // A target no camera draws into is transparent: the scene shows through.
    EXPECT_FALSE(Differs(PixelAt(*frame, centre(empty)), background));

    // The camera and the raw image still hold the target after this, so the next frame runs with a
    // released target in use by both.
    portrait.target->Release();
    world.Frames(1);
    EXPECT_FALSE(Differs(PixelAt(*window->ReadFrame(), centre(shown)), background));
}

// The developer overlay draws over the frame when F1 shows it, and a click on its windows is not the game's.
TEST_F(DesktopWindowUiTest, F1ShowsTheDeveloperOverlayAndItsWindowsKeepTheirClicks) {
    MainCamera();
    auto& canvas = qf::Object::Create("Canvas");
    canvas.AddComponent<qf::UICanvas>().FitScreen();
    qf::UIRouter::Ensure();
    auto& backdrop = Element(canvas, "Backdrop", {0, 0}, {720, 1280});
    // Anchors at opposite corners with a size delta of zero stretch the backdrop over the whole
    // canvas. The size passed to Element then no longer matters, and every point of the game
    // picture is on the button.
    backdrop.Get<qf::UIRect>()->SetAnchors({0, 0}, {1, 1});
    backdrop.Get<qf::UIRect>()->SetSizeDelta({0, 0});
    backdrop.AddComponent<qf::UIImage>().color = qf::Color::white();
    int clicks = 0;
    backdrop.AddComponent<qf::UIButton>().clicked.Add([&] { ++clicks; });
    // F1 toggles the overlay, so the same lambda shows it and later hides it. A key press without
    // a release is enough.
    auto pressF1 = [&] {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_F1;
        SDL_PushEvent(&key);
        window->PumpEvents();
        world.Frames(3);  // the overlay sizes its windows over its first frames
    };
    // Inside the statistics window, which opens at the top left.
    const qf::Vector2 onOverlay{40, static_cast<float>(window->height() - 1 - 45)};
    world.Frames(1);
    EXPECT_FALSE(window->devOverlayShown());
    // Kept as the reference twice: the overlay must change this pixel, and hiding it must bring
    // the colour back.
    const qf::Color32 before = window->ReadFrame()->GetPixel(40, window->height() - 1 - 45);
    EXPECT_GT(before.r, 200);

    pressF1();
    ASSERT_TRUE(window->devOverlayShown());
    const qf::Color32 shown = window->ReadFrame()->GetPixel(40, window->height() - 1 - 45);
    EXPECT_TRUE(Differs(shown, before)) << "the overlay's window over the white backdrop";
    Click(onOverlay);
    EXPECT_EQ(clicks, 0) << "the overlay keeps the click on its window";
    Click({onOverlay.x, 300});  // outside its windows the game is played as usual
    EXPECT_EQ(clicks, 1);
    // A press the game took and a release over the overlay: the game's finger is lifted all the same.
    auto button = [&](Uint32 type, qf::Vector2 p) {
        const int x = static_cast<int>(p.x), y = window->height() - 1 - static_cast<int>(p.y);
        SDL_WarpMouseInWindow(nullptr, x, y);
        SDL_Delay(50);
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        window->PumpEvents();
        world.Frames(1);
    };
    button(SDL_MOUSEBUTTONDOWN, {onOverlay.x, 300});
    EXPECT_TRUE(qf::Input::pointerHeld());
    // The overlay lies under this release, but the game took the press. If the overlay kept the
    // release, the finger would stay down in the game.
    button(SDL_MOUSEBUTTONUP, onOverlay);
    EXPECT_FALSE(qf::Input::pointerHeld());
    EXPECT_TRUE(qf::Input::pointerReleased());
    EXPECT_EQ(clicks, 2) << "pressed and released on the backdrop, as the game sees it";

    pressF1();
    EXPECT_FALSE(window->devOverlayShown());
    EXPECT_FALSE(Differs(window->ReadFrame()->GetPixel(40, window->height() - 1 - 45), before));
    Click(onOverlay);
    // The same spot gave no click while the overlay was shown.
    EXPECT_EQ(clicks, 3);
}

struct LifeRecorder : qf::Component {
    // Belongs to the test, which must outlive the callbacks. It has to be set before the first
    // frame, since both callbacks use it without a null check.
    std::vector<std::string>* journal = nullptr;
    void OnFocusChanged(bool focused) override { journal->push_back(focused ? "focus gained" : "focus lost"); }
    void OnQuit() override { journal->push_back("quit"); }
};

TEST_F(DesktopWindowTest, FocusEventsReachTheGameAndClosingTheWindowLosesFocusThenQuits) {
    std::vector<std::string> journal;
    qf::Object::Create("Life").AddComponent<LifeRecorder>().journal = &journal;
    world.Frames(1);
    journal.clear();  // the launch's focus-gained

    // Only the type and the kind of window event are set; the rest stays zero.
    auto windowEvent = [](Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = which;
        SDL_PushEvent(&e);
    };
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    window->PumpEvents();
    // A frame runs between losing and gaining focus, so that the game sees two separate changes.
    world.Frames(1);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window->PumpEvents();
    world.Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"focus lost", "focus gained"}));

    journal.clear();
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    window->PumpEvents();
    // Steps the engine directly and stops as soon as it has finished. The limit of three keeps the
    // test from hanging if the close never takes effect.
    for (int i = 0; i < 3 && !qf::Engine::finished(); ++i) qf::Engine::Step(0.02);
    EXPECT_TRUE(qf::Engine::finished());
    // No focus event was pushed this time, so the loss comes from the close itself and must arrive
    // before the quit.
    EXPECT_EQ(journal, (std::vector<std::string>{"focus lost", "quit"}));
}

TEST_F(DesktopWindowTest, KeepScreenAwakeTurnsTheScreenSaverOffAndOn) {
    qf::App::KeepScreenAwake(true);
    // Asks SDL itself, so the check covers the way from App through the window to the library.
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    qf::App::KeepScreenAwake(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

}  // namespace

