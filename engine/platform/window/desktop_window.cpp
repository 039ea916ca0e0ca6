/*
 * Opens one SDL window with an OpenGL context and connects it to the engine in both directions.
 * Outward, a render hook calls Draw, which builds the scene's draw list and has the renderer draw
 * it off screen; Present then copies that picture to the window and swaps. Inward, PumpEvents
 * translates SDL events into queued input, focus changes and quit requests, offering them to the
 * developer overlay first while it is shown. All of it works on one State, whose window and GL
 * context must outlive the renderer and overlay. Methods that touch GL make the context current
 * themselves.
 */
#include "engine/platform/window/desktop_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "engine/base/log.h"
#include "engine/frame/app.h"
#include "engine/frame/engine.h"
#include "engine/frame/input.h"
#include "engine/platform/window/dev_overlay.h"
#include "engine/platform/window/gl_renderer.h"
#include "engine/platform/window/sdl_keys.h"
#include "engine/render/scene_draw_list.h"
#include "engine/render/texture.h"

namespace qf {

namespace {

// Set only once Open has fully succeeded and cleared at the end of the destructor, so a failed
// Open can be tried again.
bool gWindowOpen = false;

// The right and middle buttons; the left one is the finger.
std::optional<PointerButton> OtherButton(Uint8 sdlButton) {
    // The left button yields nothing here, which lets the callers' else-branches ignore a left
    // release that has no matching press.
    if (sdlButton == SDL_BUTTON_RIGHT) return PointerButton::Secondary;
    if (sdlButton == SDL_BUTTON_MIDDLE) return PointerButton::Middle;
    return std::nullopt;
}

// The engine's platform while the window is open: the screen is the window's drawable.
class WindowPlatform : public AppPlatform {
public:
    // The window pointer is borrowed. DesktopWindow's destructor takes this platform away from App
    // before it destroys the window.
    explicit WindowPlatform(SDL_Window* w) : window_(w) {}
    void OpenURL(const std::string& url) override {
        // Only web pages are handed to the desktop; anything else could start an arbitrary handler.
        if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) {
            if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("window: cannot open the address: " + std::string(SDL_GetError()));
        } else {
            Log::Warning("window: not opening an address that is not a web page");
        }
    }
    void SetClipboard(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }
    void KeepScreenAwake(bool on) override {
        if (on)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    int screenWidth() const override { return size().first; }
    int screenHeight() const override { return size().second; }
    // Size in pixels, not window units, and at least 1 each way, so code that divides by it or
    // allocates from it never meets a zero.
    std::pair<int, int> size() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return {std::max(1, w), std::max(1, h)};
    }

private:
    SDL_Window* window_;
};

}  // namespace

// Everything the window owns. The destructor releases the GL users by hand, because default member
// destruction would come after the context is gone.
struct DesktopWindow::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<DevOverlay> overlay;  // made on first show
    bool overlayShown = false;
    std::shared_ptr<WindowPlatform> platform;
    // Negative means no hook was installed; the destructor checks this before removing it.
    int renderHook = -1;
    WindowFrameStats stats;
    // True from a left press that was passed to the game until its release. It also lets
    // PumpEvents keep passing moves on during a drag that crosses the overlay.
    bool leftDown = false;
    // Meaningful only while fingerDown is true: the id of the one touch that acts as the pointer.
    SDL_FingerID finger = 0;
    bool fingerDown = false;

    // Window coordinates (top-left origin, window units) to engine pixels (bottom-left origin, drawable pixels).
    Vector2 ToEngine(float x, float y) const {
        // Scales by drawable over window size, then flips y. With a 360x640 window and a 720x1280
        // drawable both factors are 2, so (10, 20) becomes (20, 1280 - 1 - 40) = (20, 1239).
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        auto [dw, dh] = platform->size();
        const float sx = static_cast<float>(dw) / static_cast<float>(std::max(1, ww));
        const float sy = static_cast<float>(dh) / static_cast<float>(std::max(1, wh));
        return {x * sx, static_cast<float>(dh) - 1.0f - y * sy};
    }
};

DesktopWindow::DesktopWindow(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Works in stages: check for a display, start SDL video, create the window, then the context, then
// the renderer, and only then register with the engine. A stage that reports failure undoes the
// earlier ones and returns null, so App and Engine never see a half-opened window.
std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<DesktopWindow> {
        if (error) *error = why;
        return nullptr;
    };
    if (gWindowOpen) return fail("a window is already open");
    // Without a display named, SDL would fall back to drivers that show nothing; say so before probing.
    const char* forced = SDL_getenv("SDL_VIDEODRIVER");
    // An empty SDL_VIDEODRIVER counts as unset. A named driver skips this check and is judged by
    // the driver test after initialisation.
    if ((!forced || !*forced) && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
        return fail("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no display: ") + SDL_GetError());
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // These drivers initialise successfully, so the failure has to be raised here, and the video
    // subsystem just started must be stopped again.
    if (driver == "dummy" || driver == "offscreen") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no display: the '" + driver + "' video driver shows nothing");
    }
    auto state = std::make_unique<State>();
    // For failures after this point. The context goes before its window, and the last call
    // balances SDL_InitSubSystem. It reads `state` by reference, so it must not run once `state`
    // has been moved from.
    auto cleanup = [&] {
        if (state->context) SDL_GL_DeleteContext(state->context);
        if (state->window) SDL_DestroyWindow(state->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    };
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    // The logical size scaled down (never up) to fit the display's usable area.
    int w = std::max(1, options.width), h = std::max(1, options.height);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // One factor for both sides keeps the aspect ratio. For 720x1280 in a usable area of
        // 1920x1040 it is min(1, 2.67, 0.8125) = 0.8125, giving 585x1040. Rounding down keeps the
        // result inside the area; if the bounds cannot be read, the requested size stands.
        const double scale = std::min({1.0, usable.w / static_cast<double>(w), usable.h / static_cast<double>(h)});
        w = std::max(1, static_cast<int>(std::floor(w * scale)));
        h = std::max(1, static_cast<int>(std::floor(h * scale)));
    }
    // High-DPI drawables may have more pixels than the window has units, which is why ToEngine
    // scales instead of using event coordinates directly.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!state->window) {
        // The message is built before cleanup, whose own SDL calls could replace the error text.
        std::string why = std::string("cannot open a window: ") + SDL_GetError();
        cleanup();
        return fail(why);
    }
    state->context = SDL_GL_CreateContext(state->window);
    if (!state->context) {
        std::string why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        cleanup();
        return fail(why);
    }
    SDL_GL_MakeCurrent(state->window, state->context);
    // epoxy reports the version as major times ten plus minor, so 3.3 is 33. It asks the current
    // context, hence the MakeCurrent before it.
    if (epoxy_gl_version() < 33) {
        cleanup();
        return fail("the OpenGL context is older than 3.3");
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // The renderer is built with the new context current. If its constructor throws,
    // state->renderer stays null and cleanup has only the context and window to release.
    try {
        state->renderer = std::make_unique<GlRenderer>();
    } catch (const std::exception& e) {
        std::string why = std::string("cannot set up the renderer: ") + e.what();
        cleanup();
        return fail(why);
    }
    // Typed text goes to the engine's text input; the UI's text field takes it while it edits.
    SDL_StartTextInput();
    state->platform = std::make_shared<WindowPlatform>(state->window);
    App::SetPlatform(state->platform);
    // Applies the setting App already holds, since it may have been chosen before this platform
    // existed.
    state->platform->KeepScreenAwake(App::keepScreenAwake());

    // The constructor is private, so make_unique cannot reach it. From here the window owns the
    // state.
    std::unique_ptr<DesktopWindow> window(new DesktopWindow(std::move(state)));
    // The hook keeps this raw pointer, which stays valid because the object lives on the heap and
    // its destructor removes the hook.
    DesktopWindow* self = window.get();
    // After the image effects (-100), which choose how each camera's frame is post-processed.
    self->state_->renderHook = Engine::AddRenderHook([self](RenderFrame*) { self->Draw(); }, 0);
    gWindowOpen = true;
    return window;
}

// Reverse order of Open. The hook and platform go first so the engine stops calling in; then, with
// the context current, the overlay and renderer free their GL objects before the context and
// window disappear.
DesktopWindow::~DesktopWindow() {
    State& s = *state_;
    if (s.renderHook >= 0) Engine::RemoveHook(s.renderHook);
    App::SetPlatform(nullptr);
    SDL_GL_MakeCurrent(s.window, s.context);
    s.overlay.reset();
    s.renderer.reset();
    SDL_GL_DeleteContext(s.context);
    SDL_DestroyWindow(s.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    gWindowOpen = false;
}

int DesktopWindow::width() const {
    return state_->platform->size().first;
}

int DesktopWindow::height() const {
    return state_->platform->size().second;
}

const WindowFrameStats& DesktopWindow::stats() const {
    return state_->stats;
}

void DesktopWindow::Draw() {
    State& s = *state_;
    const auto start = std::chrono::steady_clock::now();
    SDL_GL_MakeCurrent(s.window, s.context);
    const SceneDrawList list = BuildSceneDrawList();
    s.renderer->Draw(list, width(), height(), s.stats);
    // The overlay is drawn after the scene so it lies on top, and is skipped when the renderer
    // cannot bind its frame buffer.
    if (s.overlayShown && s.overlay && s.renderer->BindScreen()) {
        try {
            s.overlay->Draw(s.stats, width(), height());
        } catch (const std::exception& e) {
            // An overlay failure is logged and goes no further, so the game's frame still
            // completes.
            Log::Error(std::string("window: the developer overlay failed: ") + e.what());
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glFinish();
    // Written after the overlay has been drawn, so the overlay cannot show the time of the draw in
    // progress.
    s.stats.drawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void DesktopWindow::ShowDevOverlay(bool on) {
    State& s = *state_;
    // Hiding keeps the object, so showing it again retains its font, selection and window
    // positions. The context is made current because the overlay's constructor sets up its GL
    // backend.
    if (on && !s.overlay) {
        SDL_GL_MakeCurrent(s.window, s.context);
        s.overlay = std::make_unique<DevOverlay>(s.window, s.context);
    }
    s.overlayShown = on;
}

bool DesktopWindow::devOverlayShown() const {
    return state_->overlayShown;
}

// Draws nothing new: it shows whatever the last Draw left. The size is read now, so after a resize
// it can differ from the size that frame was drawn at.
void DesktopWindow::Present() {
    State& s = *state_;
    SDL_GL_MakeCurrent(s.window, s.context);
    s.renderer->BlitToWindow(width(), height());
    SDL_GL_SwapWindow(s.window);
}

std::shared_ptr<Texture> DesktopWindow::ReadFrame() const {
    SDL_GL_MakeCurrent(state_->window, state_->context);
    return state_->renderer->ReadFrame();
}

// Drains the whole SDL queue in arrival order. Each event passes the F1 toggle, then the overlay,
// then the switch that feeds the game.
void DesktopWindow::PumpEvents() {
    State& s = *state_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Repeats are excluded so that holding F1 toggles once instead of flickering.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) ShowDevOverlay(!s.overlayShown);
        // What the overlay uses (a press on its windows, typing into it) is not the game's. Releases always reach
        // the game (one that never saw the press ignores them), and so do moves while the finger is down, so a
        // press the game took is never left held because the pointer ended over the overlay.
        if (s.overlayShown && s.overlay && s.overlay->Handle(e)) {
            const bool release = e.type == SDL_MOUSEBUTTONUP || e.type == SDL_KEYUP || e.type == SDL_FINGERUP;
            const bool drag = e.type == SDL_MOUSEMOTION && s.leftDown;
            if (!release && !drag) continue;
        }
        switch (e.type) {
            case SDL_QUIT:
                App::RequestQuitFromSystem();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    App::SimulateFocus(true);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    App::SimulateFocus(false);
                else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    App::RequestQuitFromSystem();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Touches come as finger events; SDL's mouse copies of them would press twice.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button == SDL_BUTTON_LEFT) {
                    s.leftDown = true;
                    Input::QueuePointerDown(s.ToEngine(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                } else if (auto b = OtherButton(e.button.button)) {
                    Input::Queue({InputEvent::Kind::PointerDown, Key::None,
                                  s.ToEngine(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), *b});
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                // A left release whose press went to the overlay finds leftDown false, falls to
                // OtherButton, gets nothing and is dropped.
                if (e.button.button == SDL_BUTTON_LEFT && s.leftDown) {
                    s.leftDown = false;
                    Input::QueuePointerUp(s.ToEngine(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                } else if (auto b = OtherButton(e.button.button)) {
                    Input::Queue({InputEvent::Kind::PointerUp, Key::None,
                                  s.ToEngine(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), *b});
                }
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                float notches = e.wheel.preciseY;
                // A flipped wheel reports reversed signs, so negating gives one convention: a
                // flipped -1.5 is queued as 1.5.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                if (notches != 0) Input::QueueWheel(notches);
                break;
            }
            case SDL_TEXTINPUT:
                // Committed text, an input method's composition included once it is chosen.
                Input::QueueText(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::QueuePointerMove(s.ToEngine(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // One finger is the pointer; a second one is ignored while the first is down.
                if (e.type == SDL_FINGERDOWN) {
                    if (s.fingerDown) break;
                    s.fingerDown = true;
                    s.finger = e.tfinger.fingerId;
                } else if (!s.fingerDown || e.tfinger.fingerId != s.finger) {
                    break;
                }
                int ww = 1, wh = 1;
                SDL_GetWindowSize(s.window, &ww, &wh);
                // SDL gives touch positions as fractions of the window, so they become window
                // units first. An x of 0.5 in a 360-unit window is 180, which ToEngine turns into
                // 360 on a 720-pixel drawable.
                const Vector2 p = s.ToEngine(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
                if (e.type == SDL_FINGERDOWN) {
                    Input::QueuePointerDown(p);
                } else if (e.type == SDL_FINGERMOTION) {
                    Input::QueuePointerMove(p);
                } else {
                    // Frees the pointer for the next touch. Other fingers' events never get this
                    // far, so lifting one cannot end the press.
                    s.fingerDown = false;
                    Input::QueuePointerUp(p);
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // The game gets one key-down per physical press, and keys without an engine
                // equivalent are dropped.
                if (e.key.repeat) break;
                const Key k = KeyFromSdl(e.key.keysym.sym);
                if (k == Key::None) break;
                if (e.type == SDL_KEYDOWN)
                    Input::QueueKeyDown(k);
                else
                    Input::QueueKeyUp(k);
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace qf
