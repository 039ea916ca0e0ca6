#pragma once
// The developer overlay of the desktop window (window sources only): frame statistics and a UI tree inspector,
// drawn with Dear ImGui over the finished frame. It is made on first show, so a window that never shows it pays
// nothing; while shown it takes the pointer and keys it is used with, and the game does not see them.
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace qf {

struct WindowFrameStats;

class DevOverlay {
public:
    DevOverlay(SDL_Window* window, void* glContext);
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    // Feeds an event to the overlay; true when the overlay uses it (the game must not see it).
    bool Handle(const SDL_Event& e);
    // Draws the overlay into the bound frame buffer of `width` x `height` pixels.
    void Draw(const WindowFrameStats& stats, int width, int height);

    // The names of the overlay's windows (tests look them up).
    static constexpr const char* kStatsWindow = "Frame statistics";
    static constexpr const char* kTreeWindow = "UI tree";

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace qf
