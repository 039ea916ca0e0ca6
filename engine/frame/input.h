#pragma once
// Keyboard and pointer state for the current frame. Events are queued by the window layer or a script and applied
// at the start of the next frame; the mouse is the one pointer (the finger on a phone).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/enum_info.h"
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

// The mouse buttons; Primary is the pointer of the Pointer* calls (the finger on a phone).
enum class PointerButton : uint8_t { Primary, Secondary, Middle };

struct InputEvent {
    enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Wheel, Text };
    Kind kind = Kind::KeyDown;
    Key key = Key::None;
    Vector2 position;  // screen pixels, origin bottom left
    PointerButton button = PointerButton::Primary;  // PointerDown / PointerUp
    float wheel = 0;                                // Wheel: notches, positive away from the user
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
    // Any mouse button, like the Pointer* calls for Primary.
    static bool ButtonPressed(PointerButton b);
    static bool ButtonHeld(PointerButton b);
    static bool ButtonReleased(PointerButton b);
    // Wheel notches turned during this frame (0 when it did not turn).
    static float WheelDelta();
    // This frame's pointer events of the primary button (presses, moves, releases) in the order they applied,
    // each with its own position.
    static const std::vector<InputEvent>& PointerEvents();
    // The text typed during this frame (UTF-8, in order).
    static const std::string& TextTyped();
    // Typed text (the window's text input, or a script) for the start of the next frame.
    static void QueueText(std::string utf8);
    // The phone's back button: Escape pressed this frame.
    static bool BackPressed() { return KeyPressed(Key::Escape); }

    // Queued for the start of the next frame.
    static void Queue(const InputEvent& e);
    static void QueueKeyDown(Key k) { Queue({InputEvent::Kind::KeyDown, k, {}}); }
    static void QueueKeyUp(Key k) { Queue({InputEvent::Kind::KeyUp, k, {}}); }
    static void QueuePointerDown(Vector2 p) { Queue({InputEvent::Kind::PointerDown, Key::None, p}); }
    static void QueuePointerMove(Vector2 p) { Queue({InputEvent::Kind::PointerMove, Key::None, p}); }
    static void QueuePointerUp(Vector2 p) { Queue({InputEvent::Kind::PointerUp, Key::None, p}); }
    static void QueueWheel(float notches) { Queue({InputEvent::Kind::Wheel, Key::None, {}, PointerButton::Primary, notches}); }

    // Headless scripts: events applied at the start of the given frame (Time::frameCount() value).
    static void ScriptAt(int64_t frame, const InputEvent& e);
    // At the start of the frame `framesFromNow` after the current one (1 = the next frame; less counts as 1).
    static void ScriptIn(int framesFromNow, const InputEvent& e);
    // At the start of the first frame whose game time has reached `gameTime` (then `framesAfter` frames later).
    static void ScriptAtTime(double gameTime, const InputEvent& e, int framesAfter = 0);
    // A drag from the next frame on: the press at `from`, then one move per frame for `frames` frames (at least
    // one) ending at `to`, then the release at `to`.
    static void ScriptDrag(Vector2 from, Vector2 to, int frames, PointerButton button = PointerButton::Primary);
    // The events of such a drag, one per frame.
    static std::vector<InputEvent> DragEvents(Vector2 from, Vector2 to, int frames,
                                              PointerButton button = PointerButton::Primary);

    // Called by the frame loop at the start of a frame, after the clocks advanced. A key or button changes at most
    // once per frame: when the events of a frame press and release it (or release and press it), the second
    // change and every event after it wait for the next frame, so every press is seen held for a frame.
    static void BeginFrame(int64_t frame);
    static void Reset();
};

}  // namespace qf

QF_ENUM_NAMES(qf::PointerButton, "PointerButton", {qf::PointerButton::Primary, "Primary"},
              {qf::PointerButton::Secondary, "Secondary"}, {qf::PointerButton::Middle, "Middle"});
QF_ENUM_NAMES(qf::Key, "Key",
    {qf::Key::None, "None"},
    {qf::Key::A, "A"},
    {qf::Key::B, "B"},
    {qf::Key::C, "C"},
    {qf::Key::D, "D"},
    {qf::Key::E, "E"},
    {qf::Key::F, "F"},
    {qf::Key::G, "G"},
    {qf::Key::H, "H"},
    {qf::Key::I, "I"},
    {qf::Key::J, "J"},
    {qf::Key::K, "K"},
    {qf::Key::L, "L"},
    {qf::Key::M, "M"},
    {qf::Key::N, "N"},
    {qf::Key::O, "O"},
    {qf::Key::P, "P"},
    {qf::Key::Q, "Q"},
    {qf::Key::R, "R"},
    {qf::Key::S, "S"},
    {qf::Key::T, "T"},
    {qf::Key::U, "U"},
    {qf::Key::V, "V"},
    {qf::Key::W, "W"},
    {qf::Key::X, "X"},
    {qf::Key::Y, "Y"},
    {qf::Key::Z, "Z"},
    {qf::Key::Digit0, "Digit0"},
    {qf::Key::Digit1, "Digit1"},
    {qf::Key::Digit2, "Digit2"},
    {qf::Key::Digit3, "Digit3"},
    {qf::Key::Digit4, "Digit4"},
    {qf::Key::Digit5, "Digit5"},
    {qf::Key::Digit6, "Digit6"},
    {qf::Key::Digit7, "Digit7"},
    {qf::Key::Digit8, "Digit8"},
    {qf::Key::Digit9, "Digit9"},
    {qf::Key::F1, "F1"},
    {qf::Key::F2, "F2"},
    {qf::Key::F3, "F3"},
    {qf::Key::F4, "F4"},
    {qf::Key::F5, "F5"},
    {qf::Key::F6, "F6"},
    {qf::Key::F7, "F7"},
    {qf::Key::F8, "F8"},
    {qf::Key::F9, "F9"},
    {qf::Key::F10, "F10"},
    {qf::Key::F11, "F11"},
    {qf::Key::F12, "F12"},
    {qf::Key::Space, "Space"},
    {qf::Key::Return, "Return"},
    {qf::Key::Escape, "Escape"},
    {qf::Key::Tab, "Tab"},
    {qf::Key::Backspace, "Backspace"},
    {qf::Key::Delete, "Delete"},
    {qf::Key::BackQuote, "BackQuote"},
    {qf::Key::Minus, "Minus"},
    {qf::Key::Equals, "Equals"},
    {qf::Key::LeftBracket, "LeftBracket"},
    {qf::Key::RightBracket, "RightBracket"},
    {qf::Key::Semicolon, "Semicolon"},
    {qf::Key::Quote, "Quote"},
    {qf::Key::Comma, "Comma"},
    {qf::Key::Period, "Period"},
    {qf::Key::Slash, "Slash"},
    {qf::Key::Backslash, "Backslash"},
    {qf::Key::Up, "Up"},
    {qf::Key::Down, "Down"},
    {qf::Key::Left, "Left"},
    {qf::Key::Right, "Right"},
    {qf::Key::Home, "Home"},
    {qf::Key::End, "End"},
    {qf::Key::PageUp, "PageUp"},
    {qf::Key::PageDown, "PageDown"},
    {qf::Key::Insert, "Insert"},
    {qf::Key::LeftShift, "LeftShift"},
    {qf::Key::RightShift, "RightShift"},
    {qf::Key::LeftControl, "LeftControl"},
    {qf::Key::RightControl, "RightControl"},
    {qf::Key::LeftAlt, "LeftAlt"},
    {qf::Key::RightAlt, "RightAlt"});
