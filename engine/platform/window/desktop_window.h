#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context that draws what the engine holds every frame
// and turns the window system's events into the engine's input, application focus and quit. Nothing of the window
// system shows in this header; the game never needs it (everything runs headless without one).
#include <memory>
#include <string>

namespace qf {

class Texture;

struct WindowOptions {
    // The logical size; the window opens at this aspect ratio, scaled down to fit the display.
    int width = 720;
    int height = 1280;
    std::string title = "Quillfray";
    bool vsync = true;
    bool resizable = true;
};

struct WindowFrameStats {
    double drawSeconds = 0;  // CPU time of the latest draw, GPU work included (it waits for the draw to finish)
    size_t drawItems = 0;    // scene items drawn
    size_t drawCalls = 0;
};

class DesktopWindow {
public:
    // Opens the window, makes it the engine's platform (screen size, keep-screen-awake, clipboard) and installs
    // the draw as a render hook after the image effects. Null, with the reason in `error`, when no display or no
    // OpenGL 3.3 context can be had. At most one window is open at a time.
    static std::unique_ptr<DesktopWindow> Open(const WindowOptions& options, std::string* error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Turns the events that arrived since the last call into engine input (applied at the next frame), focus
    // changes and, for a close, a quit the way the system asks for one.
    void PumpEvents();
    // Shows the frame the latest render hook drew.
    void Present();

    // The drawable size in pixels: the screen size the engine reports.
    int width() const;
    int height() const;
    // The latest frame drawn, read back from the off-screen frame buffer (row 0 at the bottom).
    std::shared_ptr<Texture> ReadFrame() const;
    // Draws the engine's current state now (what the render hook does every frame).
    void Draw();
    const WindowFrameStats& stats() const;

    // The developer overlay (frame statistics and a UI tree inspector) over the frame; F1 toggles it. While it
    // shows, the pointer and keys it uses do not reach the game.
    void ShowDevOverlay(bool on);
    bool devOverlayShown() const;

    struct State;

private:
    explicit DesktopWindow(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace qf
