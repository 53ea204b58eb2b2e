/*
 * Gives physics tests a headless engine, short helpers for building scenes and a component that
 * records contacts. PhysicsTest looks up the engine's PhysicsWorld in SetUp, so derived fixtures
 * must call that SetUp before they use the helpers. Objects are placed first and then given a
 * collider and, if they should move, a body. Steps then advances the simulation, and tests read
 * transforms, the Recorder's log or the engine's captured log.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/HeadlessFixture.h"

namespace fh::test {

// Writes down every trigger and collision callback its object receives; an
// optional action runs inside the enter callbacks.
struct Recorder final : Component {
    struct Entry {
        std::string what;   // "TriggerEnter", "CollisionStay", ...
        std::string other;  // name of the other collider's object
    };
    std::vector<Entry> log;
    std::vector<Collision> collisions;  // copies of the collision enters
    std::function<void(Collider&)> onTriggerEnter;
    std::function<void(Collision&)> onCollisionEnter;

    // Matches the whole callback name, so "TriggerEnter" does not count stays or exits.
    int Count(std::string_view what) const {
        int n = 0;
        for (auto& e : log) n += e.what == what ? 1 : 0;
        return n;
    }
    // Drops what was recorded but keeps the two actions, so a test can start a new phase with the
    // same hooks.
    void Clear() {
        log.clear();
        collisions.clear();
    }

    void OnTriggerEnter(Collider& c) override {
        // The entry is written before the action runs, so the action already finds its own event
        // in the log. An unset action is skipped, because calling an empty std::function throws.
        log.push_back({"TriggerEnter", c.name()});
        if (onTriggerEnter) onTriggerEnter(c);
    }
    void OnTriggerStay(Collider& c) override { log.push_back({"TriggerStay", c.name()}); }
    void OnTriggerExit(Collider& c) override { log.push_back({"TriggerExit", c.name()}); }
    void OnCollisionEnter(Collision& c) override {
        // The other object may be null, in which case the entry has an empty name.
        log.push_back({"CollisionEnter", c.gameObject ? c.gameObject->name() : ""});
        // Copied before the action gets the collision by reference, so a change made there does
        // not reach the record.
        collisions.push_back(c);
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionStay(Collision& c) override { log.push_back({"CollisionStay", c.gameObject ? c.gameObject->name() : ""}); }
    void OnCollisionExit(Collision& c) override { log.push_back({"CollisionExit", c.gameObject ? c.gameObject->name() : ""}); }
};

// A headless engine with a physics world, and helpers to build small worlds.
class PhysicsTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        world_ = engine().GetService<PhysicsWorld>();
        ASSERT_NE(world_, nullptr) << "the standard engine has a physics world";
        scene();
    }

    PhysicsWorld& world() { return *world_; }

    GameObject* At(std::string name, Vector3 position) {
        GameObject* go = Create(std::move(name));
        // The position is set before any component is added, so colliders and bodies start out in
        // the right place.
        go->transform()->set_position(position);
        return go;
    }
    BoxCollider* AddBox(GameObject* go, Vector3 size, bool trigger = false) {
        auto* box = go->AddComponent<BoxCollider>();
        box->set_size(size);
        box->set_isTrigger(trigger);
        return box;
    }
    // A static box.
    GameObject* Wall(std::string name, Vector3 position, Vector3 size, bool trigger = false) {
        GameObject* go = At(std::move(name), position);
        AddBox(go, size, trigger);
        return go;
    }
    // Flat ground whose top is at y = 0.
    GameObject* Ground(float size = 200.0f) { return Wall("Ground", Vector3(0, -0.5f, 0), Vector3(size, 1, size)); }
    Rigidbody* Body(GameObject* go, float mass = 1.0f, bool kinematic = false) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->set_mass(mass);
        rb->set_isKinematic(kinematic);
        return rb;
    }
    // A dynamic unit cube. Position is its centre, so on Ground it rests at y = 0.5.
    Rigidbody* Crate(std::string name, Vector3 position, float mass = 1.0f) {
        GameObject* go = At(std::move(name), position);
        AddBox(go, Vector3::one());
        return Body(go, mass);
    }
    Recorder* Record(GameObject* go) { return go->AddComponent<Recorder>(); }

    // Frames of exactly one physics step each.
    void Steps(int n) { StepPhysics(n); }
    // Finds the text anywhere inside a message, but only at Error level; a warning with the same
    // words does not count.
    bool LoggedError(std::string_view text) {
        for (auto& r : engine().log().Captured())
            if (r.level == LogLevel::Error && r.text.find(text) != std::string::npos) return true;
        return false;
    }
    // Counts all the errors captured so far, so a test that wants only new ones must compare with
    // an earlier count.
    int ErrorCount() {
        int n = 0;
        for (auto& r : engine().log().Captured()) n += r.level == LogLevel::Error ? 1 : 0;
        return n;
    }

private:
    PhysicsWorld* world_ = nullptr;
};

}  // namespace fh::test
