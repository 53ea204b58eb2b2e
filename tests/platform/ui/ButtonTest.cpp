/*
 * Presses a button in a headless scene, through UI::Press with a path or name and through
 * Button::Press directly, and checks the return value, how often the bound operation ran, and the
 * log. The fixture builds one working button bound to a counter, so a case changes something and
 * then presses. The parameterized cases cover what makes a button usable; the tests after them
 * cover lookup, binding order, selection and bindings that release their own scene. After such a
 * release the fixture's pointers no longer refer to live objects, so those two tests check just
 * the return value and the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "HeadlessFixture.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UI.h"

using namespace fh;

namespace {

struct Menu : Behaviour {
    int oks = 0;
    // Registering in the constructor makes "Ok" known as soon as AddComponent returns, so SetUp
    // can bind to it without running a frame first.
    Menu() { Operation("Ok", [this] { ++oks; }); }
};

// The objects a case may change before the press.
struct Parts {
    GameObject* canvas;
    GameObject* panel;
    Button* ok;
};

// Canvas/Panel/OkButton, its click bound to Menu.Ok.
class ButtonTest : public test::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        // Parents are created before children because Create takes the parent's transform. The
        // names give the path "Canvas/Panel/OkButton" that the tests press.
        canvas = Create("Canvas");
        panel = Create("Panel", canvas->transform());
        okObject = Create("OkButton", panel->transform());
        ok = okObject->AddComponent<Button>();
        menu = Create("Menu")->AddComponent<Menu>();
        ok->Bind(menu, "Ok");
    }

    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    GameObject* okObject = nullptr;
    Button* ok = nullptr;
    Menu* menu = nullptr;
};

struct PressCase {
    const char* name;
    std::function<void(Parts)> setup;
    bool pressed;
    const char* logLine;  // expected refusal, or null
};

// The fixture is built anew for each case, so a change made by one setup does not reach the next.
class ButtonPressCases : public ButtonTest, public ::testing::WithParamInterface<PressCase> {};

}  // namespace

TEST_P(ButtonPressCases, PressByPathRunsBindingsOnlyWhenUsable) {
    const PressCase& c = GetParam();
    // No frame runs between the change and the press, so whatever the setup does has to count at
    // once.
    c.setup({canvas, panel, ok});
    EXPECT_EQ(UI::Press("Canvas/Panel/OkButton"), c.pressed);
    EXPECT_EQ(menu->oks, c.pressed ? 1 : 0);
    if (c.logLine) {
        EXPECT_TRUE(Logged(c.logLine)) << c.logLine;
    }
    // The trace has to agree with the return value: present after a press that went through,
    // absent after a refused one.
    bool traced = engine().log().Contains("button pressed \"Canvas/Panel/OkButton\"", "ui");
    EXPECT_EQ(traced, c.pressed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonPressCases,
    ::testing::Values(
        PressCase{"usable", [](Parts) {}, true, nullptr},
        PressCase{"notInteractable", [](Parts t) { t.ok->set_interactable(false); }, false,
                  "is not interactable"},
        PressCase{"componentDisabled", [](Parts t) { t.ok->set_enabled(false); }, false,
                  "is not interactable"},
        PressCase{"parentHidden", [](Parts t) { t.panel->SetActive(false); }, false, "is hidden"},
        PressCase{"groupAboveNotInteractable",
                  [](Parts t) { t.canvas->AddComponent<CanvasGroup>()->set_interactable(false); },
                  false, "is not interactable"},
        PressCase{"disabledGroupDoesNotApply",
                  [](Parts t) {
                      // The group would refuse the press through its interactable flag, but a
                      // disabled group is left out, so the binding runs once.
                      auto* g = t.canvas->AddComponent<CanvasGroup>();
                      g->set_interactable(false);
                      g->set_enabled(false);
                  },
                  true, nullptr},
        PressCase{"groupThatIgnoresParentsShieldsIt",
                  [](Parts t) {
                      // The canvas group alone would refuse the press, as in the case
                      // "groupAboveNotInteractable". The panel's group sits nearer the button and
                      // ignores its parents, so the refusal from above does not reach it.
                      t.canvas->AddComponent<CanvasGroup>()->set_interactable(false);
                      t.panel->AddComponent<CanvasGroup>()->set_ignoreParentGroups(true);
                  },
                  true, nullptr}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, PressReportsMissingObjectsAndObjectsWithoutButton) {
    EXPECT_FALSE(UI::Press("Canvas/Panel/Nothing"));
    EXPECT_TRUE(Logged("UI: no object \"Canvas/Panel/Nothing\" to press"));
    // The panel exists but carries no Button, which is a different refusal from a path that leads
    // nowhere, with its own log line.
    EXPECT_FALSE(UI::Press("Canvas/Panel"));
    EXPECT_TRUE(Logged("UI: \"Canvas/Panel\" has no button"));
    EXPECT_EQ(menu->oks, 0);
}

TEST_F(ButtonTest, PressByNameOrPartialPathFindsTheButtonAndPrefersAUsableOne) {
    GameObject* hiddenTwin = Create("OkButton");
    // FAIL() returns from the enclosing function, so it needs one that returns void, as this
    // lambda does.
    hiddenTwin->AddComponent<Button>()->AddListener([] { FAIL() << "the hidden twin must not be pressed"; });
    hiddenTwin->SetActive(false);
    hiddenTwin->transform()->SetAsFirstSibling();  // found before the real one
    EXPECT_TRUE(UI::Press("OkButton"));
    EXPECT_TRUE(UI::Press("Panel/OkButton"));
    // One count for the bare name and one for the partial path: both lookups passed over the twin.
    EXPECT_EQ(menu->oks, 2);
}

TEST_F(ButtonTest, BindingsRunInOrderAndAGoneTargetIsSkippedWithAWarning) {
    std::string order;
    ok->AddListener([&] { order += "a"; });
    auto* other = Create("Other")->AddComponent<Menu>();
    ok->Bind(other, "Ok");
    ok->AddListener([&] { order += "b"; });
    Object::Destroy(other->gameObject());
    // A frame passes between the destroy and the press, so the binding finds its target already
    // gone.
    Step();
    EXPECT_TRUE(ok->Press());
    // The bindings are Menu.Ok from SetUp, "a", the gone target, then "b". Reading "ab" shows that
    // the gone one in the middle does not stop those after it.
    EXPECT_EQ(order, "ab");
    EXPECT_EQ(menu->oks, 1);
    EXPECT_TRUE(Logged("the component bound to \"Ok\" is gone"));
}

TEST_F(ButtonTest, BindingAnUnknownOperationIsRefused) {
    ok->Bind(menu, "NoSuchThing");
    // The one binding left is the one from SetUp; the refused name added nothing.
    EXPECT_EQ(ok->bindingCount(), 1u);
    EXPECT_TRUE(Logged("has no operation \"NoSuchThing\""));
}

TEST_F(ButtonTest, SelectingAButtonClearsTheOthers) {
    Button* second = Create("Second", panel->transform())->AddComponent<Button>();
    ok->Select();
    second->Select();
    EXPECT_FALSE(ok->selected());
    EXPECT_TRUE(second->selected());
}

TEST_F(ButtonTest, ABindingThatTearsTheSceneDownLetsTheOthersRunAndReport) {
    // The scene (button and menu with it) is released at once; the bindings after
    // that still run against a button that must stay readable.
    ok->RemoveAllListeners();
    ok->AddListener([this] { engine().LoadSceneNow(99); });
    ok->AddListener([] { throw std::runtime_error("boom"); });
    // The press still counts as done: the exception is caught and logged instead of reaching the
    // caller.
    EXPECT_TRUE(UI::Press("Canvas/Panel/OkButton"));
    EXPECT_TRUE(Logged("a click binding failed: boom"));
}

TEST_F(ButtonTest, ABoundOperationThatTearsItsSceneDownAndThrowsIsReportedByName) {
    ok->RemoveAllListeners();
    menu->Operation("Leave", [this] {
        engine().LoadSceneNow(99);  // the menu goes with the scene at once
        throw std::runtime_error("left");
    });
    // The operation has to be registered before this call, since Bind refuses a name it does not
    // know.
    ok->Bind(menu, "Leave");
    EXPECT_TRUE(UI::Press("Canvas/Panel/OkButton"));
    // The menu is already released when the exception is thrown, so the names in this message must
    // not be read from it at that point.
    EXPECT_TRUE(Logged("Exception in Leave of \"Menu\": left"));
}
