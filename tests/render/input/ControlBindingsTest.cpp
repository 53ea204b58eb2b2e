/*
 * Checks how key and pad bindings travel to controls.json and back, what becomes of a file that
 * can't be used, and which actions count as sharing a control. The fixture supplies a temporary
 * folder and a capturing logger, so a test can compare the bindings in memory, the bytes on disk
 * and the number of log lines. A file refused as a whole is moved aside, while single bad entries
 * cost one warning each and leave the file in place. The conflict test calls neither Load nor Save
 * and works from the defaults.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "HeadlessFixture.h"
#include "render/input/ControlBindings.h"

namespace fh::test {
namespace {

// The id has to be one that ActionIndex knows, because its result is dereferenced without a check.
size_t Action(std::string_view id) { return *ActionIndex(id); }

class ControlBindingsTest : public ::testing::Test {
protected:
    // Records are captured for the tests to count, and the empty sink keeps the expected warnings
    // out of the test output.
    void SetUp() override {
        log.SetCapture(true);
        log.SetSink([](const LogRecord&) {});
    }
    std::filesystem::path File() const { return dir.path() / ControlBindings::kFileName; }
    // Binary mode keeps the bytes as given, so Read can be compared with the same string. The
    // temporary stream closes at the end of the statement, so the file is complete before Load
    // opens it.
    void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
    std::string Read(const std::filesystem::path& file) const {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The files beside controls.json that a refused one was moved to.
    std::vector<std::filesystem::path> Aside() const {
        std::vector<std::filesystem::path> out;
        // Matching by prefix accepts whatever the moved file's name has after "damaged".
        for (auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().starts_with("controls.json.damaged")) out.push_back(entry.path());
        return out;
    }
    size_t Lines(LogLevel level) const {
        size_t n = 0;
        // The comparison adds 0 or 1.
        for (const LogRecord& r : log.Captured()) n += r.level == level;
        return n;
    }

    TempDir dir;
    Logger log;
};

TEST_F(ControlBindingsTest, WhatIsSavedIsReadBackAndTheDefaultsConflictNowhere) {
    ControlBindings saved(dir.path());
    saved.Load(log);
    // The conflict test further down relies on this: with clean defaults, whatever conflict shows
    // there comes from the one binding it changed.
    for (size_t i = 0; i < ControlActions().size(); ++i)
        EXPECT_TRUE(saved.ConflictsOf(i).empty()) << ControlActions()[i].id << " conflicts by default";
    // Three shapes have to survive the trip: a key with a mouse button, a stick direction with a
    // pad button, and an empty list, which must not come back as the default.
    saved.SetKeys(Action("Throttle"), {KeyCode::I, KeyCode::Mouse1});
    saved.SetPad(Action("SteerLeft"), {*PadControl::Parse("rightx-"), *PadControl::Parse("dpleft")});
    saved.SetKeys(Action("Cancel"), {});
    ASSERT_TRUE(saved.Save(log));

    ControlBindings read(dir.path());
    read.Load(log);
    // Going through every action also shows that the untouched ones kept their defaults.
    for (size_t i = 0; i < ControlActions().size(); ++i)
        EXPECT_EQ(read.binding(i), saved.binding(i)) << ControlActions()[i].id;
    EXPECT_EQ(read.ToJson(), Read(File()));
    // Covers both loads, the first of which found no file: that is no reason for a log line. The
    // message after << is evaluated only on failure, so front() isn't called on an empty list.
    EXPECT_TRUE(log.Captured().empty()) << log.Captured().front().text;
}

TEST_F(ControlBindingsTest, AFileThatIsNotTheControlsIsMovedAsideAndTheDefaultsAreUsed) {
    // The last two are well-formed JSON and are refused all the same, so more than the syntax
    // counts: one nests its lists deeply, the other is 71,682 bytes of almost nothing but spaces.
    const std::string cases[] = {
        "{\"actions\": {\"Throttle\": {\"keys\": [\"I\"]}",  // cut short
        "[\"Throttle\", \"I\"]",
        "{\"actions\": [\"Throttle\"]}",
        "{\"actions\": {\"Throttle\": {\"keys\": [[[[[\"I\"]]]]]}}}",
        std::string(70 * 1024, ' ').append("{}"),
    };
    for (const std::string& text : cases) {
        // Leftovers of the previous case would spoil the counts of one file and one log line
        // below.
        for (auto& p : Aside()) std::filesystem::remove(p);
        log.ClearCaptured();
        Write(text);
        ControlBindings b(dir.path());
        // Set before Load so that the defaults found afterwards prove a reset, not just an object
        // nobody had changed.
        b.SetKeys(Action("Throttle"), {KeyCode::I});
        b.Load(log);
        EXPECT_EQ(b.binding(Action("Throttle")).keys, (std::vector{KeyCode::W, KeyCode::UpArrow}))
            << text.substr(0, 60);
        EXPECT_FALSE(std::filesystem::exists(File()));
        auto aside = Aside();
        // An assertion that stops the test, since aside[0] is read next.
        ASSERT_EQ(aside.size(), 1u) << text.substr(0, 60);
        EXPECT_EQ(Read(aside[0]), text) << "nothing of it is lost";
        EXPECT_EQ(log.Captured().size(), 1u) << "one line says so";
    }
}

TEST_F(ControlBindingsTest, BadEntriesAreSkippedOneByOneAndTheRestOfTheFileIsKept) {
    Write(R"({"version": 1, "actions": {
        "Fly": {"keys": ["F"]},
        "Throttle": {"keys": ["I", "Banana", "K", "L"], "pad": ["x", "sideways", "righttrigger-"]},
        "Brake": {"keys": "Space", "pad": ["b"]},
        "Handbrake": 7,
        "LiftUp": {"keys": [], "pad": ["lefty-"]}}})");
    ControlBindings b(dir.path());
    b.Load(log);
    EXPECT_EQ(b.binding(Action("Throttle")).keys, (std::vector{KeyCode::I, KeyCode::K}));
    EXPECT_EQ(b.binding(Action("Throttle")).pad, std::vector{*PadControl::Parse("x")});
    EXPECT_EQ(b.binding(Action("Brake")).keys, std::vector{KeyCode::Space})
        << "a list that is not one keeps the defaults";
    EXPECT_EQ(b.binding(Action("Brake")).pad, std::vector{*PadControl::Parse("b")});
    // A number in place of the action's object leaves that action at its default.
    EXPECT_EQ(b.binding(Action("Handbrake")).keys, std::vector{KeyCode::LeftControl});
    EXPECT_TRUE(b.binding(Action("LiftUp")).keys.empty()) << "an empty list unbinds";
    // The minus at the end of "lefty-" is the direction, -1.
    EXPECT_EQ(b.binding(Action("LiftUp")).pad, std::vector{PadControl::Axis(SDL_CONTROLLER_AXIS_LEFTY, -1)});
    // Fly, Banana, a third key, sideways, righttrigger-, Brake's keys, Handbrake.
    EXPECT_EQ(Lines(LogLevel::Warning), 7u);
    EXPECT_TRUE(std::filesystem::exists(File())) << "a file with bad entries is still ours";
    EXPECT_TRUE(Aside().empty());
}

TEST_F(ControlBindingsTest, AFailedWriteLeavesTheFileAsItWas) {
    ControlBindings b(dir.path());
    // Puts a good file in place first, so there is something a failed save could spoil.
    ASSERT_TRUE(b.Save(log));
    const std::string before = Read(File());
    // The temporary file's name is taken by a folder: the write cannot even start.
    std::filesystem::create_directory(File().string() + ".tmp");
    // Without a changed binding, a write that went through would leave the same bytes and the
    // comparison would prove nothing.
    b.SetKeys(Action("Throttle"), {KeyCode::I});
    EXPECT_FALSE(b.Save(log));
    EXPECT_EQ(Read(File()), before);
    EXPECT_EQ(Lines(LogLevel::Error), 1u);
}

TEST_F(ControlBindingsTest, ASharedControlIsAConflictForBothActionsOnlyWhereTheyApplyTogether) {
    struct Case {
        std::string_view action;
        std::vector<KeyCode> keys;
        std::string_view pad;
        // Compared as a vector, so the ids must stand in the order in which ConflictsOf reports
        // them.
        std::vector<std::string_view> conflicts;  // of `action`, each of which names it back
    };
    const Case cases[] = {
        {"Handbrake", {KeyCode::Space}, "", {"Brake"}},                                 // both driving
        {"ChangeView", {KeyCode::W}, "", {"Throttle", "WalkForward", "PitchForward"}},  // the camera goes with each
        {"Submit", {KeyCode::E}, "", {"RollRight"}},                                    // menus go with everything
        {"LiftUp", {KeyCode::LeftControl}, "", {}},                                     // flying and driving never meet
        {"ZoomIn", {KeyCode::Space}, "", {}},                                           // the big map pauses the world
        {"Handbrake", {}, "rightshoulder", {"Brake"}},                                  // pads too
        {"SteerRight", {}, "leftx-", {"SteerLeft"}},                                    // a stick's direction counts
    };
    for (const Case& c : cases) {
        // A new object for each case, so the changes don't add up.
        ControlBindings b;
        const size_t a = Action(c.action);
        // An empty list or pad name in the table means "leave the default", not "unbind".
        if (!c.keys.empty()) b.SetKeys(a, c.keys);
        if (!c.pad.empty()) b.SetPad(a, {*PadControl::Parse(c.pad)});
        std::vector<size_t> expected;
        for (std::string_view id : c.conflicts) expected.push_back(Action(id));
        EXPECT_EQ(b.ConflictsOf(a), expected) << c.action;
        // The other side must name this action and nothing else. With Space on Handbrake, Brake
        // reports just Handbrake.
        for (size_t other : expected) EXPECT_EQ(b.ConflictsOf(other), std::vector{a}) << c.action;
    }
}

}  // namespace
}  // namespace fh::test
