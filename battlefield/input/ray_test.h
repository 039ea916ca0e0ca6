#pragma once
// Whether the pointer is over a UI element.
namespace qf {
class Object;
}

class RayTest {
public:
    RayTest() = delete;
    // False without a UI router; else whether any UI element is under the pointer.
    static bool IsPointerOverUIObject();
    // The top UI element under the pointer; null without a router or when none is hit.
    static qf::Object* PointerOverUIObject();
};
