/*
 * Draws two Dear ImGui windows over the game's frame: rolling frame statistics, and a tree of the
 * UI objects with details of the selected one. Handle feeds SDL events to ImGui and reports
 * whether it wants them; Draw builds and renders both windows anew each time. The overlay has its
 * own ImGui context, which every entry point makes current first. The GL context must already be
 * current for construction, drawing and destruction.
 */
#include "engine/platform/window/dev_overlay.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "engine/content/resources.h"
#include "engine/frame/time.h"
#include "engine/object/object.h"
#include "engine/platform/window/desktop_window.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect.h"
#include "engine/ui/text_layout.h"

namespace qf {

struct DevOverlay::State {
    ImGuiContext* context = nullptr;
    // The UI font's bytes stay with the font asset; the overlay keeps the asset alive for the atlas.
    std::shared_ptr<const UIFont> font;
    // A ring of the latest 120 intervals in seconds: frameIndex is the next slot to write, and
    // frames counts the filled slots up to 120.
    std::array<double, 120> frameTimes{};
    size_t frameIndex = 0, frames = 0;
    // The zero value marks that no Draw has happened yet, so the first one records no interval.
    std::chrono::steady_clock::time_point last{};
    // Held as a Ref and read through tryGet, because the object may be gone by a later frame.
    Ref<Object> selected;
};

namespace {

// Object names are often Chinese: the overlay draws with the UI font (its common CJK range) when it is installed.
void LoadFont(DevOverlay* self, std::shared_ptr<const UIFont>& keep) {
    ImGuiIO& io = ImGui::GetIO();
    std::shared_ptr<const UIFont> font;
    try {
        // A font that cannot be loaded is no error here; ImGui's built-in font takes over at the
        // end.
        font = Resources::Load<UIFont>("UI/Fonts/Main");
    } catch (const std::exception&) {
        font = nullptr;
    }
    if (font && !font->usesFallback() && !font->data().empty()) {
        ImFontConfig cfg;
        cfg.FontDataOwnedByAtlas = false;  // the bytes belong to the font asset
        // Selects the face inside a font file that holds several.
        cfg.FontNo = font->face;
        // ImGui's signature wants a mutable pointer; with ownership declined above, the atlas does
        // not free these bytes.
        auto* data = const_cast<unsigned char*>(font->data().data());
        if (io.Fonts->AddFontFromMemoryTTF(data, static_cast<int>(font->data().size()), 15.0f, &cfg,
                                           io.Fonts->GetGlyphRangesChineseSimplifiedCommon())) {
            // The atlas reads the bytes later, when it is built, so the asset must outlive this
            // function.
            keep = font;
            return;
        }
    }
    io.Fonts->AddFontDefault();
    (void)self;
}

// Gives the name, two spaces and the component types, such as "Shop  [A, B]"; an object without
// components ends in "[]".
std::string Label(const Object& o) {
    std::string s = o.name();
    s += "  [";
    for (int i = 0, n = o.componentCount(); i < n; ++i) {
        if (i) s += ", ";
        s += o.GetComponentAt(i).typeName();
    }
    s += "]";
    return s;
}

void TreeNode(Object& o, Ref<Object>& selected) {
    // Every node uses the same text id, so the object's address tells them apart, even when names
    // are equal.
    ImGui::PushID(&o);
    const bool leaf = o.childCount() == 0;
    // With OpenOnArrow, a click on the label selects the object without unfolding it.
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (leaf) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected.tryGet() == &o) flags |= ImGuiTreeNodeFlags_Selected;
    const bool dim = !o.activeInTree() || o.pendingDestroy();
    if (dim) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]);
    // The label goes through "%s" so that a percent sign in an object name is not read as a
    // format.
    const bool open = ImGui::TreeNodeEx("node", flags, "%s", Label(o).c_str());
    if (dim) ImGui::PopStyleColor();
    // Asks about the item drawn last, so it must come before the children are drawn.
    if (ImGui::IsItemClicked()) selected = Ref<Object>(&o);
    // ImGui reports leaves as open too, so TreePop is also needed for a node without children.
    if (open) {
        for (Object* child : o.children()) TreeNode(*child, selected);
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void Details(Object& o) {
    ImGui::Separator();
    ImGui::Text("%s", o.name().c_str());
    ImGui::Text("active %s (own %s)", o.activeInTree() ? "yes" : "no", o.activeOwn() ? "yes" : "no");
    // Position and size lines appear only for objects that carry a UIRect.
    if (const UIRect* r = o.Get<UIRect>()) {
        const Vector2 a = r->anchoredPosition(), s = r->size();
        ImGui::Text("anchored (%.1f, %.1f)  size %.1f x %.1f", a.x, a.y, s.x, s.y);
        const auto c = r->WorldCorners();
        ImGui::Text("screen (%.1f, %.1f) .. (%.1f, %.1f)", c[0].x, c[0].y, c[2].x, c[2].y);
    }
    const Vector3 scale = o.localScale();
    ImGui::Text("local scale (%.2f, %.2f, %.2f)", scale.x, scale.y, scale.z);
}

}  // namespace

// The ImGui context must exist and be current before the font and both backends are set up, since
// they store their data in it. The shader version matches the window's 3.3 core context.
DevOverlay::DevOverlay(SDL_Window* window, void* glContext) : state_(std::make_unique<State>()) {
    IMGUI_CHECKVERSION();
    state_->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(state_->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written next to the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    LoadFont(this, state_->font);
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

// The backends shut down while their ImGui context still exists. The font asset is released
// afterwards with state_, so its bytes outlast the atlas.
DevOverlay::~DevOverlay() {
    ImGui::SetCurrentContext(state_->context);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(state_->context);
}

// ImGui sees every event, even those it does not claim. Its capture flags are worked out in
// NewFrame, so the answer reflects the last drawn frame. Event types not listed, touches among
// them, are never claimed.
bool DevOverlay::Handle(const SDL_Event& e) {
    ImGui::SetCurrentContext(state_->context);
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_MOUSEMOTION:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard || io.WantTextInput;
        default:
            return false;
    }
}

void DevOverlay::Draw(const WindowFrameStats& stats, int width, int height) {
    State& s = *state_;
    ImGui::SetCurrentContext(s.context);
    const auto now = std::chrono::steady_clock::now();
    if (s.last != std::chrono::steady_clock::time_point{}) {
        // Measures from one overlay Draw to the next, so it covers the whole frame and not just
        // the drawing.
        s.frameTimes[s.frameIndex] = std::chrono::duration<double>(now - s.last).count();
        s.frameIndex = (s.frameIndex + 1) % s.frameTimes.size();
        s.frames = std::min(s.frames + 1, s.frameTimes.size());
    }
    s.last = now;

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    // FirstUseEver places the window once; after that, wherever the user drags it stays for the
    // run.
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (ImGui::Begin(kStatsWindow, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        double sum = 0, worst = 0;
        // Until the ring wraps, the filled slots are the first ones, and afterwards all are
        // filled, so order does not matter. Intervals of 10, 10 and 40 ms give a mean of 20 ms, a
        // worst of 40 ms and 50 fps.
        for (size_t i = 0; i < s.frames; ++i) {
            sum += s.frameTimes[i];
            worst = std::max(worst, s.frameTimes[i]);
        }
        const double mean = s.frames ? sum / static_cast<double>(s.frames) : 0;
        ImGui::Text("frame %lld", static_cast<long long>(Time::frameCount()));
        ImGui::Text("frame time %.2f ms (worst %.2f ms, %zu frames)  %.0f fps", mean * 1e3, worst * 1e3, s.frames,
                    mean > 0 ? 1.0 / mean : 0.0);
        ImGui::Text("draw %.2f ms  items %zu  calls %zu", stats.drawSeconds * 1e3, stats.drawItems, stats.drawCalls);
        ImGui::Text("time scale %.2f  tweens %d", static_cast<double>(Time::timeScale()), Tweens::activeCount());
        ImGui::Text("screen %d x %d", width, height);
    }
    // End is required even when Begin returned false for a collapsed window.
    ImGui::End();

    ImGui::SetNextWindowPos(ImVec2(8, 150), ImGuiCond_FirstUseEver);
    // Leaves 8 pixels on each side up to a width of 520: a 400-pixel screen gives 384, a 720-pixel
    // one 520.
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(std::min(width - 16, 520)), 420), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (ImGui::Begin(kTreeWindow)) {
        int index = 0;
        for (UICanvas* c : UICanvas::DrawOrder()) {
            // Only root canvases start a tree; TreeNode walks down from each one's object.
            if (!c->isRoot()) continue;
            ImGui::PushID(index++);
            TreeNode(c->object(), s.selected);
            ImGui::PopID();
        }
        // The selection is checked again each frame, so details vanish once the object is gone or
        // about to be destroyed.
        if (Object* o = s.selected.tryGet(); o && !o->pendingDestroy()) Details(*o);
    }
    ImGui::End();

    ImGui::Render();
    glViewport(0, 0, width, height);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace qf
