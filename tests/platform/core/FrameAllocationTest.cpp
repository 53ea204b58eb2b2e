// The only file of this program that counts allocations (see CountingNew.h).
#include "platform/CountingNew.h"

#include <gtest/gtest.h>

#include <string>

#include "HeadlessFixture.h"
#include "platform/core/Behaviour.h"
#include "platform/core/FindObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

using namespace fh;

namespace {

// Per-frame work of the kinds game code does, none of which changes the scene:
// reading input, placements and bodies, writing the text already shown, watching a
// button, a repeating invoke and two waiting sequences.
struct Counts {
    int updates = 0, lates = 0, fixed = 0, ticks = 0, polls = 0, watched = 0, found = 0;
};

struct Driver final : Behaviour {
    Text* label = nullptr;
    Counts n;
    float seen = 0;

    Driver() { Operation("Tick", [this] { ++n.ticks; }); }
    void Start() override {
        InvokeRepeating("Tick", 0.1f, 0.1f);
        StartCoroutine(WaitForever());
        StartCoroutine(WaitLong());
    }
    void Update() override {
        ++n.updates;
        seen += Input::GetAxis("Horizontal") + (Input::GetKey(KeyCode::Space) ? 1.0f : 0.0f);
        seen += transform()->position().y;
        label->set_text("120");
        // A screen waiting for an answer, looked up by path and by bare name.
        GameObject* ok = UI::Find("Canvas/Panel/OkButton");
        if (ok && ok->activeInHierarchy() && UI::Find("OkButton") == ok) ++n.watched;
        // The lookups of shown objects game code makes.
        if (GameObject::Find("Canvas/Panel/OkButton") == ok && GameObject::Find("OkButton") == ok &&
            GameObject::FindWithTag("Player") == ok && FindObjectOfType<Button>() == ok->GetComponent<Button>() &&
            ok->transform()->parent()->gameObject()->GetComponentInChildren<Button>())
            ++n.found;
    }
    void LateUpdate() override {
        ++n.lates;
        seen += transform()->rotation().w;
    }
    void FixedUpdate() override {
        ++n.fixed;
        if (auto* body = GetComponent<Rigidbody>()) seen += body->velocity().y;
    }

private:
    Sequence WaitForever() {
        co_await Until([this] {
            ++n.polls;
            return false;
        });
    }
    Sequence WaitLong() { co_await Wait(1000.0); }
};

class FrameAllocationTest : public test::HeadlessFixture {
protected:
    GameObject* Box(std::string name, Vector3 at, Vector3 size, bool trigger = false) {
        GameObject* go = Create(std::move(name));
        go->transform()->set_position(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->set_size(size);
        box->set_isTrigger(trigger);
        return go;
    }
};

}  // namespace

TEST_F(FrameAllocationTest, AFrameInWhichNoSceneContentChangesAllocatesNothing) {
    GameObject* canvas = Create("Canvas");
    GameObject* panel = Create("Panel", canvas->transform());
    Text* label = Create("Label", panel->transform())->AddComponent<Text>();
    GameObject* ok = Create("OkButton", panel->transform());
    ok->AddComponent<Button>()->AddListener([] {});
    ok->set_tag("Player");
    // Objects the lookups walk past before they reach the button.
    for (int i = 0; i < 20; ++i) Create("Prop" + std::to_string(i))->AddComponent<Text>();

    Box("Ground", Vector3(0, -0.5f, 0), Vector3(100, 1, 100));
    Box("Zone", Vector3(0, 0.5f, 0), Vector3(10, 2, 10), true);
    std::vector<Driver*> drivers;
    for (int i = 0; i < 3; ++i) {
        GameObject* crate = Box("Crate" + std::to_string(i), Vector3(static_cast<float>(i) * 2 - 2, 0.5f, 0),
                                Vector3::one());
        crate->AddComponent<Rigidbody>();
        drivers.push_back(crate->AddComponent<Driver>());
        drivers.back()->label = label;
    }
    GameObject* mover = Box("Kinematic", Vector3(0, 3, 5), Vector3::one());
    mover->AddComponent<Rigidbody>()->set_isKinematic(true);
    drivers.push_back(mover->AddComponent<Driver>());
    drivers.back()->label = label;

    Step(90);  // bodies settle, every buffer reaches its size, the invoke has repeated
    const Counts before = drivers[0]->n;
    const size_t traced = engine().log().Captured().size();

    const long long allocationsBefore = test::Allocations();
    Step(100);
    const long long allocations = test::Allocations() - allocationsBefore;

    // Everything above really ran in the counted frames.
    const Counts& d = drivers[0]->n;
    EXPECT_EQ(d.updates - before.updates, 100);
    EXPECT_EQ(d.lates - before.lates, 100);
    EXPECT_GE(d.fixed - before.fixed, 80);
    EXPECT_GE(d.ticks - before.ticks, 15);
    EXPECT_EQ(d.polls - before.polls, 100);
    EXPECT_EQ(d.watched - before.watched, 100);
    EXPECT_EQ(d.found - before.found, 100);
    EXPECT_EQ(engine().log().Captured().size(), traced) << "a quiet frame writes no line";
    EXPECT_EQ(allocations, 0);
}
