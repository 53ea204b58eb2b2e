/*
 * Plays a recording against a live engine and stops at the first frame whose result differs. Open
 * proves the whole file with one reader and leaves a second one just past the start block;
 * BeforeFrame then pulls one frame at a time into frame_, Decide answers scene loads from it, and
 * AfterFrame compares the probe's picture with its check. A non-empty divergence_ is the shared
 * stop signal: once it is set, BeforeFrame hands out no more time steps. Start must succeed before
 * any frame plays, and Finish or the destructor gives back what Start held, so the engine must
 * still exist then.
 */
#include "platform/replay/RunReplayer.h"

#include <fmt/format.h>

#include "platform/core/Version.h"
#include "platform/input/InputSystem.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/services/prefs/Prefs.h"
#include "platform/services/remoteconfig/RemoteConfig.h"
#include "platform/ui/UI.h"

namespace fh {

namespace {

std::string Vec(Vector3 v) { return fmt::format("({:.9g}, {:.9g}, {:.9g})", v.x, v.y, v.z); }
std::string Rot(Quaternion q) { return fmt::format("({:.9g}, {:.9g}, {:.9g}, {:.9g})", q.x, q.y, q.z, q.w); }

std::string Subject(const FrameCheck& c) { return c.subject.empty() ? "no active player" : "\"" + c.subject + "\""; }

// What differs between the replay's picture and the recording's, in words.
std::string Difference(const FrameCheck& now, const FrameCheck& then) {
    if (now.subject != then.subject)
        return fmt::format("the active player is {}; the recording had {}", Subject(now), Subject(then));
    FrameCheck pose = now;
    // With the recorded hash copied in, the comparison below covers everything but the hash. If it
    // matches, the hash must be what differs, because AfterFrame calls this only for two unequal
    // checks.
    pose.world = then.world;
    if (!(pose == then))
        return fmt::format("the active player {} is at {} turned {}; the recording had it at {} turned {}",
                           Subject(now), Vec(now.position), Rot(now.rotation), Vec(then.position), Rot(then.rotation));
    return fmt::format("the physics bodies are not where the recording had them (hash {:016x}; recorded {:016x})",
                       now.world, then.world);
}

std::string KeyValue(const Prefs::Value& v) {
    if (const int* i = std::get_if<int>(&v)) return fmt::format("int {}", *i);
    // Nine significant digits tell any two different floats apart, so two unequal values never
    // print alike in the message.
    if (const float* f = std::get_if<float>(&v)) return fmt::format("float {:.9g}", *f);
    return "string \"" + std::get<std::string>(v) + "\"";
}

}  // namespace

// Does nothing after Finish, which has already cleared engine_.
RunReplayer::~RunReplayer() { Unhook(); }

bool RunReplayer::Open(const std::filesystem::path& file, std::string& error) {
    file_ = file;
    const std::string name = file.string();
    // The first pass checks every line, so nothing runs on a damaged file.
    RecordingReader check;
    std::string why;
    if (!check.Open(file, why)) {
        error = name + ": " + why;
        return false;
    }
    // Tested before the start block is read, so a recording from another version is reported as
    // that and not as a bad line.
    if (check.header().projectVersion != kProjectVersion) {
        error = fmt::format("{}: recorded by farmhaul {}; this is farmhaul {}, and a recording replays only on the "
                            "version that made it",
                            name, check.header().projectVersion, kProjectVersion);
        return false;
    }
    if (!check.ReadStart(why)) {
        error = name + ": " + why;
        return false;
    }
    RecordedFrame frame;
    // Next returns false both at the end and at a bad line; ended() below tells the two apart.
    while (check.Next(frame, why)) {
    }
    if (!check.ended()) {
        error = name + ": " + why;
        return false;
    }
    // Finish compares this total with the frames played to notice a game that quit early.
    frameCount_ = check.framesRead();
    if (!reader_.Open(file, why) || !reader_.ReadStart(why)) {
        error = name + ": " + why;
        return false;
    }
    return true;
}

// An empty store is filled from the recording; one that holds anything must already equal it, key
// for key and value for value, and is only read.
bool RunReplayer::RestoreStore(std::string& error) {
    Prefs* prefs = engine_->GetService<Prefs>();
    if (!prefs) return true;
    const auto& recorded = start().store;
    if (prefs->empty()) {
        if (recorded.empty() || prefs->Restore(recorded)) return true;
        error = "the store " + prefs->file().string() + " cannot be written";
        return false;
    }
    const auto& held = prefs->values();
    auto it = held.begin();
    for (const auto& [key, value] : recorded) {
        // The walk takes both lists to be in the same ascending key order. With a, c held and a,
        // b, c recorded, the step for b finds c, which is greater, so b is missing from the store.
        // With a, b, c held and a, c recorded, the step for c finds b, which is smaller, so b is
        // the extra key.
        if (it == held.end() || it->first != key || it->second != value) {
            std::string what = it == held.end() || it->first > key
                                   ? fmt::format("it has no \"{}\" ({} in the recording)", key, KeyValue(value))
                               : it->first != key ? fmt::format("it has \"{}\", which the recording had not", it->first)
                                                  : fmt::format("\"{}\" is {} (the recording: {})", key,
                                                                KeyValue(it->second), KeyValue(value));
            error = fmt::format("the store {} is not the one the recording began with ({}); replay into an empty "
                                "data folder (--data-dir)",
                                prefs->file().string(), what);
            return false;
        }
        ++it;
    }
    // Every recorded key has matched, so whatever is left in the store is extra.
    if (it != held.end()) {
        error = fmt::format("the store {} is not the one the recording began with (it has \"{}\", which the recording "
                            "had not); replay into an empty data folder (--data-dir)",
                            prefs->file().string(), it->first);
        return false;
    }
    return true;
}

bool RunReplayer::RestoreRemoteConfig(std::string& error) {
    RemoteConfig* rc = engine_->GetService<RemoteConfig>();
    if (!rc) return true;
    const auto held = rc->Saved();
    const auto& recorded = start().remoteConfig;
    if (held == recorded) return true;
    // Nothing is held and yet the two differ, so recorded must have a value and can be
    // dereferenced.
    if (!held) {
        rc->Restore(*recorded);
        return true;
    }
    error = "the data folder's remote configuration is not the one the recording began with; replay into an empty "
            "data folder (--data-dir)";
    return false;
}

bool RunReplayer::Start(Engine& engine, Probe probe, std::string& error) {
    engine_ = &engine;
    probe_ = std::move(probe);
    if (!RestoreStore(error) || !RestoreRemoteConfig(error)) {
        // A refused start leaves no hooks behind; with engine_ null, BeforeFrame yields nothing
        // and Unhook returns at once.
        engine_ = nullptr;
        return false;
    }
    screen_ = start().screen;
    engine.screen() = ScreenState{screen_.width, screen_.height, screen_.uiScale};
    RunRecorder::UseRunClock(engine, start().clockMs);
    if (InputSystem* input = engine.GetService<InputSystem>()) {
        // The hold lasts until Unhook, while the ReplayFeed guard lives only as long as the
        // recorded axes are being applied.
        input->HoldOutsideFeed(true);
        InputSystem::ReplayFeed replay(*input);
        for (const InputEvent& e : start().inputSetup) e.ApplyTo(*input);
    }
    if (AdNetwork* ads = engine.GetService<AdNetwork>()) {
        ads->appState().Hold(true);
        // A recording made without an ad network names no viewer; the network then keeps its own.
        if (const auto& viewer = start().adsViewer) ads->SetViewerPolicy(*viewer);
    }
    engine.set_sceneLoadGate(this);
    return true;
}

void RunReplayer::Unhook() {
    if (!engine_) return;
    if (InputSystem* input = engine_->GetService<InputSystem>()) input->HoldOutsideFeed(false);
    if (AdNetwork* ads = engine_->GetService<AdNetwork>()) ads->appState().Hold(false);
    engine_->set_sceneLoadGate(nullptr);
    engine_ = nullptr;
}

// Keeps only the first difference, since later ones tend to follow from it. played_ counts frames
// that matched, so after 119 good frames the message names frame 120.
void RunReplayer::Diverge(const std::string& what) {
    if (diverged()) return;
    divergence_ = fmt::format("diverged at frame {}: {}", played_ + 1, what);
}

void RunReplayer::Apply(const FrameItem& item) {
    if (const auto* note = std::get_if<RecordedNote>(&item)) {
        if (note->category == "log")
            engine_->log().Log(note->level, note->text);
        else
            engine_->log().Trace(note->category, note->text);
        return;
    }
    if (const auto* screen = std::get_if<RecordedScreen>(&item)) {
        // Only remembered here; BeforeFrame copies it to the engine once all of the frame's items
        // are applied.
        screen_ = *screen;
        return;
    }
    if (const auto* app = std::get_if<RecordedAppState>(&item)) {
        if (AdNetwork* ads = engine_->GetService<AdNetwork>()) ads->appState().ReplayReport(app->state);
        return;
    }
    const auto& event = std::get<InputEvent>(item);
    InputSystem* input = engine_->GetService<InputSystem>();
    // A press goes by its path through UI, so it works without an input system.
    if (event.kind == InputEvent::Kind::UiPress) {
        UI::Press(event.name);
        return;
    }
    if (input) event.ApplyTo(*input);
}

std::optional<double> RunReplayer::BeforeFrame() {
    if (!engine_ || diverged()) return std::nullopt;
    std::string error;
    // False with an empty error is the plain end of the recording, which is no divergence.
    if (!reader_.Next(frame_, error)) {
        // Checked whole before it began: a line failing now was changed while it played.
        if (!error.empty()) divergence_ = file_.string() + " changed while it played: " + error;
        return std::nullopt;
    }
    {
        InputSystem* input = engine_->GetService<InputSystem>();
        // Optional because there may be no input system; the enclosing block ends the guard before
        // the frame itself runs.
        std::optional<InputSystem::ReplayFeed> replay;
        if (input) replay.emplace(*input);
        for (const FrameItem& item : frame_.before) Apply(item);
    }
    // The window may have set its own size meanwhile: the recording's is what the game sees.
    engine_->screen() = ScreenState{screen_.width, screen_.height, screen_.uiScale};
    inFrame_ = true;
    loadSeen_ = false;
    return frame_.dt;
}

SceneLoadGate::Tasks RunReplayer::Decide(int buildIndex, Tasks now) {
    if (!inFrame_) return now;
    // Either the recording has no load in this frame or its single answer has already been given.
    if (!frame_.load || loadSeen_) {
        Diverge(fmt::format("a load of scene {} waited on its tasks; the recording's frame had no load", buildIndex));
        return now;
    }
    loadSeen_ = true;
    // The load gets the recorded state, not the present one: if the recording saw unfinished
    // tasks, the load goes on waiting even when they are done here.
    return *frame_.load;
}

bool RunReplayer::AfterFrame() {
    if (!engine_ || !inFrame_) return !diverged();
    inFrame_ = false;
    // The opposite case to the one in Decide: a load was recorded, but none asked during this
    // frame.
    if (frame_.load && !loadSeen_) Diverge("the recording's frame waited on a scene load; this one had none");
    if (!diverged()) {
        const FrameCheck now = probe_ ? probe_() : FrameCheck{};
        if (!(now == frame_.check)) Diverge(Difference(now, frame_.check));
    }
    if (diverged()) return false;
    // Reached only by a frame that matched, so a diverging frame is not counted as played.
    ++played_;
    return true;
}

void RunReplayer::Finish(bool stoppedByUser) {
    // With 3600 frames recorded and a game that quits after 3000, this reports frame 3001. A stop
    // by the user is not a divergence.
    if (!diverged() && !stoppedByUser && played_ < frameCount_)
        divergence_ = fmt::format("diverged at frame {}: the game quit; the recording goes on to frame {}", played_ + 1,
                                  frameCount_);
    // Played to its end: what came after the last frame too.
    if (engine_ && !diverged() && reader_.ended()) {
        InputSystem* input = engine_->GetService<InputSystem>();
        std::optional<InputSystem::ReplayFeed> replay;
        if (input) replay.emplace(*input);
        for (const FrameItem& item : reader_.tail()) Apply(item);
    }
    Unhook();
}

}  // namespace fh
