#pragma once
// Keyboard and pointer state for the current frame. Events are queued by the window layer or a script and applied
// at the start of the next frame; the mouse is the one pointer (the finger on a phone).
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/base/math.h"

namespace qf {

enum class Key : uint16_t {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    Delete,
    BackQuote,
    Minus,
    Equals,
    LeftBracket,
    RightBracket,
    Semicolon,
    Quote,
    Comma,
    Period,
    Slash,
    Backslash,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Count
};

struct InputEvent {
    enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp };
    Kind kind = Kind::KeyDown;
    Key key = Key::None;
    Vector2 position;  // screen pixels, origin bottom left
};

class Input {
public:
    // This frame: pressed during it, held at its end (true on the press frame, false on the release frame),
    // released during it.
    static bool KeyPressed(Key k);
    static bool KeyHeld(Key k);
    static bool KeyReleased(Key k);
    static bool pointerPressed();
    static bool pointerHeld();
    static bool pointerReleased();
    static Vector2 pointerPosition();
    static bool anyKeyPressed();

    // Queued for the start of the next frame.
    static void Queue(const InputEvent& e);
    static void QueueKeyDown(Key k) { Queue({InputEvent::Kind::KeyDown, k, {}}); }
    static void QueueKeyUp(Key k) { Queue({InputEvent::Kind::KeyUp, k, {}}); }
    static void QueuePointerDown(Vector2 p) { Queue({InputEvent::Kind::PointerDown, Key::None, p}); }
    static void QueuePointerMove(Vector2 p) { Queue({InputEvent::Kind::PointerMove, Key::None, p}); }
    static void QueuePointerUp(Vector2 p) { Queue({InputEvent::Kind::PointerUp, Key::None, p}); }

    // Headless scripts: events applied at the start of the given frame (Time::frameCount() value).
    static void ScriptAt(int64_t frame, const InputEvent& e);

    // Called by the frame loop at the start of a frame.
    static void BeginFrame(int64_t frame);
    static void Reset();
};

}  // namespace qf
