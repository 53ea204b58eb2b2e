/*
 * Drives a spawner that lays a row of coins, one copy for each tap, to the right of a template
 * coin. Scripted touches and clicks run through the input system while frames advance, and the
 * tests then read the spawner's list of targets, whose first entry is the template and whose later
 * ones are the copies. The row's spacing comes from the drawn width of the template, so the coin's
 * mesh and scale decide the expected positions. Missing or destroyed pieces are judged by the
 * captured log as well as by the empty row.
 */
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "common/NewBehaviourScript.h"
#include "navigation/InFrame.h"
#include "platform/core/Log.h"
#include "platform/core/Mesh.h"
#include "platform/graphics/Renderer.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"

namespace fh::test {
namespace {

// A coin 0.8 wide drawn at 1.5 times its size: 1.2 units from edge to edge.
constexpr float kCoinWidth = 1.2f;
const Vector3 kTemplateAt{2, 1, 5};

// Shared by the template in the scene and the prefab behind the copies, so both have the same
// width and a copy can be told by its Renderer.
void BuildCoin(GameObject& go) {
    go.transform()->set_localScale({1.5f, 1.5f, 1.5f});
    go.AddComponent<Renderer>()->set_mesh(Mesh::Box({0.8f, 0.8f, 0.1f}));
}

class NewBehaviourScriptTest : public HeadlessFixture {
protected:
    // The template stands in the scene; the spawner is made hidden and shown, as a scene wakes.
    NewBehaviourScript* Spawner(bool withRenderer = true, bool withCopy = true, bool withTemplate = true) {
        // Each call replaces the fixture's coin, so a test that builds several spawners must
        // destroy the old coin before it calls again.
        coin = Create("Coin");
        coin->transform()->set_position(kTemplateAt);
        if (withRenderer) BuildCoin(*coin);
        GameObject* go = Create("Spawner");
        // The fields are filled while the object is hidden, so whatever the spawner does on waking
        // finds them already set.
        go->SetActive(false);
        auto* spawner = go->AddComponent<NewBehaviourScript>();
        if (withTemplate) spawner->_spawnTemplate = coin;
        if (withCopy) spawner->_spawnCopy = Prefab("Coin", BuildCoin);
        go->SetActive(true);
        return spawner;
    }
    InputSystem& input() { return *engine().GetService<InputSystem>(); }
    // Copies laid so far, in the order laid.
    static std::vector<Transform*> Copies(const NewBehaviourScript& s) {
        std::vector<Transform*> out;
        // Index 0 is the template's place, so counting starts at 1. An entry whose object is gone
        // gives null and is skipped: the result counts the copies still there, not the taps made.
        for (std::size_t i = 1; i < s._targets.size(); ++i)
            if (Transform* t = s._targets[i].get()) out.push_back(t);
        return out;
    }
    int Warnings() {
        int n = 0;
        // The text must begin with the spawner's prefix (found at position 0), so warnings from
        // other objects are not counted.
        for (const LogRecord& r : engine().log().Captured())
            n += r.level == LogLevel::Warning && r.text.find("NewBehaviourScript \"Spawner\": ") == 0 ? 1 : 0;
        return n;
    }

    GameObject* coin = nullptr;
};

// A finger and two clicks, fed through the input system as the front-end feeds
// them; a press held over many frames lays one copy.
TEST_F(NewBehaviourScriptTest, ThreeTapsLayThreeUprightCopiesEdgeToEdgeStartingOneWidthRightOfTheTemplate) {
    NewBehaviourScript* spawner = Spawner();
    InputScript taps;
    taps.TouchBegin(0.1, 0, {300, 200}).TouchEnd(0.15, 0, {300, 200});
    // Held for 0.3 s, thus over many frames; a spawner that acted on the held state instead of the
    // press would lay more than one copy here.
    taps.PointerDown(0.3, {500, 100}).PointerUp(0.6, {500, 100});
    taps.PointerDown(0.8, {40, 40}).PointerUp(0.8, {40, 40});  // down and up between two frames
    input().Run(std::move(taps));
    Advance(1.0);
    const std::vector<Transform*> copies = Copies(*spawner);
    ASSERT_EQ(copies.size(), 3u);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(i);
        const Vector3 at = copies[i]->position();
        // With the template at x = 2 the copies stand at 3.2, 4.4 and 5.6.
        EXPECT_NEAR(at.x, kTemplateAt.x + kCoinWidth * static_cast<float>(i + 1), 1e-5f);
        EXPECT_EQ(at.y, kTemplateAt.y);
        EXPECT_EQ(at.z, kTemplateAt.z);
        EXPECT_EQ(copies[i]->rotation(), Quaternion::identity());
        EXPECT_NE(copies[i]->gameObject()->GetComponent<Renderer>(), nullptr);
    }
    EXPECT_EQ(spawner->_targets.front().get(), coin->transform()) << "the row starts at the template";
}

// The row goes on from the last copy still there.
TEST_F(NewBehaviourScriptTest, ACopyDestroyedInAFrameLeavesTheNextTapToGoOnFromTheOneBeforeIt) {
    NewBehaviourScript* spawner = Spawner();
    InputScript taps;
    taps.PointerDown(0.1, {1, 1}).PointerUp(0.15, {1, 1}).PointerDown(0.2, {1, 1}).PointerUp(0.25, {1, 1});
    input().Run(std::move(taps));
    Advance(0.3);
    ASSERT_EQ(Copies(*spawner).size(), 2u);
    auto* frame = Create("Frame")->AddComponent<InFrame>();
    Transform* second = Copies(*spawner)[1];
    // The destroying is done by a behaviour's action during the step, not between frames by the
    // test itself.
    frame->action = [second] { Object::Destroy(second->gameObject()); };
    Step();
    InputScript tap;
    tap.PointerDown(0, {1, 1}).PointerUp(0.05, {1, 1});
    input().Run(std::move(tap));
    Advance(0.1);
    const std::vector<Transform*> copies = Copies(*spawner);
    ASSERT_EQ(copies.size(), 2u);
    // The surviving copy is at 3.2, so the new one takes the place of the destroyed one at 4.4.
    // Counting on from the lost copy would have given 5.6.
    EXPECT_NEAR(copies[1]->position().x, kTemplateAt.x + 2 * kCoinWidth, 1e-5f);
}

TEST_F(NewBehaviourScriptTest, AMissingTemplateRendererOrCopyIsOneWarningAndTapsLayNothing) {
    struct Case {
        const char* name;
        bool renderer, copy, templateSet;
    } cases[] = {{"no template", true, true, false}, {"no renderer", false, true, true}, {"no copy", true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied for each case, so one case's warning cannot make up for another's
        // silence.
        engine().log().ClearCaptured();
        NewBehaviourScript* spawner = Spawner(c.renderer, c.copy, c.templateSet);
        InputScript taps;
        // Two taps against one expected warning show that the warning is not repeated for each
        // tap.
        taps.PointerDown(0.05, {1, 1}).PointerUp(0.1, {1, 1}).PointerDown(0.2, {1, 1}).PointerUp(0.25, {1, 1});
        input().Run(std::move(taps));
        Advance(0.3);
        EXPECT_TRUE(Copies(*spawner).empty());
        EXPECT_EQ(Warnings(), 1);
        // The old spawner and coin go, and a frame passes, before the next case: a spawner left
        // over would hear the next taps too and could add warnings under the same name.
        Object::Destroy(spawner->gameObject());
        Object::Destroy(coin);
        Step();
    }
}

// Once the template is gone a tap says so, once, and lays nothing.
TEST_F(NewBehaviourScriptTest, TheTemplateDestroyedLaterStopsTheRowWithOneWarning) {
    NewBehaviourScript* spawner = Spawner();
    // Unlike the case with no template set, this spawner woke with a valid one and loses it before
    // the first tap.
    Object::Destroy(coin);
    Step();
    InputScript taps;
    taps.PointerDown(0.05, {1, 1}).PointerUp(0.1, {1, 1}).PointerDown(0.2, {1, 1}).PointerUp(0.25, {1, 1});
    input().Run(std::move(taps));
    Advance(0.3);
    EXPECT_TRUE(Copies(*spawner).empty());
    EXPECT_EQ(Warnings(), 1);
}

}  // namespace
}  // namespace fh::test
