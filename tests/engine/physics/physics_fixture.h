/*
 * Supports the physics tests, which derive from or alias PhysicsTest, make colliders with Box and
 * Sphere, add a RigidBody with Body and advance time with Step. Results are then read from the
 * objects or from ContactLog, a component that turns contact and trigger callbacks into lines of
 * text. Its instances share one static list in order of delivery, so a test clears it before the
 * part it wants to check.
 */
#pragma once
// A fresh world with the world modules installed, and small builders for bodies and colliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame/testing.h"
#include "engine/frame/time.h"
#include "engine/object/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/contacts.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/world_modules.h"

namespace qf::test {

class PhysicsTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the world already exists when the modules
    // are installed.
    PhysicsTest() { InstallWorldModules(); }
    TestWorld world_;

    // One frame of exactly one fixed step.
    void Step(int n = 1) { world_.Frames(n, Time::fixedStep()); }

    // Adds a collider but no body, so the object counts as static until Body is called on it.
    static Object& Box(std::string name, Vector3 pos, Vector3 size = Vector3::one(), bool trigger = false) {
        Object& o = Object::Create(std::move(name));
        o.SetPosition(pos);
        auto& c = o.AddComponent<BoxCollider>();
        c.SetSize(size);
        c.SetTrigger(trigger);
        return o;
    }
    static Object& Sphere(std::string name, Vector3 pos, float radius = 0.5f, bool trigger = false) {
        Object& o = Object::Create(std::move(name));
        o.SetPosition(pos);
        auto& c = o.AddComponent<SphereCollider>();
        c.SetRadius(radius);
        c.SetTrigger(trigger);
        return o;
    }
    static RigidBody& Body(Object& o, bool kinematic = false, bool gravity = true) {
        auto& b = o.AddComponent<RigidBody>();
        b.SetKinematic(kinematic);
        b.SetUseGravity(gravity);
        return b;
    }
};

// Checks each axis by itself with an absolute tolerance, which doesn't grow with large
// coordinates.
inline void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Records every contact and trigger report it receives as "<event> <own object> <other object>".
struct ContactLog : Component, IContactBegin, IContactStay, IContactEnd, ITriggerBegin, ITriggerStay, ITriggerEnd {
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    // An end report can refer to an object that is already destroyed, so the name is read only
    // through a live handle.
    static std::string Name(const Ref<Object>& o) { return o.alive() ? o->name() : "<gone>"; }
    void Add(const char* ev, const Ref<Object>& other) { Lines().push_back(std::string(ev) + " " + object().name() + " " + Name(other)); }
    void OnContactBegin(const Contact& c) override { Add("contact-begin", c.otherObject); }
    void OnContactStay(const Contact& c) override { Add("contact-stay", c.otherObject); }
    void OnContactEnd(const Contact& c) override { Add("contact-end", c.otherObject); }
    void OnTriggerBegin(const TriggerContact& c) override { Add("trigger-begin", c.otherObject); }
    void OnTriggerStay(const TriggerContact& c) override { Add("trigger-stay", c.otherObject); }
    void OnTriggerEnd(const TriggerContact& c) override { Add("trigger-end", c.otherObject); }
};

}  // namespace qf::test
