/*
 * Ties a run to its recording file, either writing it or playing it back. Prepare runs before the
 * engine is created, since a replay puts the recorded scene, level, seed and frame time into the
 * settings the run starts from. Start then connects the recorder or replayer to the engine,
 * BeforeFrame and AfterFrame go around each frame, and Finish closes the run and returns its
 * result code. At most one of recorder_ and replayer_ is set; with neither, time steps pass
 * through unchanged.
 */
#include "app/RunRecording.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Version.h"
#include "platform/replay/PoseProbe.h"
#include "platform/replay/RecordingReader.h"
#include "platform/replay/RecordingText.h"

namespace fh::app {

namespace {

// The picture taken after each frame: the pose of whatever the player controls.
FrameCheck TakePicture() {
    // Recorder and replayer are both given this function, so they compare like with like. A scene
    // without a GameManager passes null.
    const GameManager* game = GameManager::Instance();
    return PoseProbe::Take(game ? game->ActivePlayer.get() : nullptr);
}

bool ReadAdsConfig(const std::filesystem::path& file, std::string& text, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "--ads-config " + file.string() + ": cannot be read for the recording";
        return false;
    }
    std::string content;
    // One byte more than the limit is asked for, so a file that is too large shows itself without
    // being read whole.
    content.resize(RecordingReader::kMaxText + 1);
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<size_t>(in.gcount()));
    if (content.size() > RecordingReader::kMaxText) {
        error = "--ads-config " + file.string() + ": larger than a recording keeps (1 MiB)";
        return false;
    }
    text = std::move(content);
    return true;
}

// A setting of the recording's first line, checked as the command line checks its own.
bool ReadSetting(const RecordingHeader& h, const char* name, std::string& out, std::string& error) {
    const std::string* v = h.Option(name);
    if (!v) {
        error = fmt::format("line 1: no \"{}\" setting", name);
        return false;
    }
    out = *v;
    return true;
}

bool ToIndex(const std::string& word, int& out) {
    long long v = 0;
    // The range keeps the value well inside int, so the cast below loses nothing.
    if (!RecordingText::ToInt(word, 0, 1 << 20, v)) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

// scratchDir_ is set only for a folder PrepareReplay made, so a folder named with --data-dir is
// never deleted here. A failed removal is ignored.
RunRecording::~RunRecording() {
    if (scratchDir_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(scratchDir_, ec);
}

bool RunRecording::Prepare(CommandLine& cl, std::string& error) {
    if (!cl.replay.empty()) return PrepareReplay(cl, error);
    settings_ = cl;
    if (cl.record.empty()) return true;
    file_ = cl.record;
    if (!cl.platform.adsConfig.empty()) {
        std::string text;
        if (!ReadAdsConfig(cl.platform.adsConfig, text, error)) return false;
        // The game reads the very text the recording keeps.
        cl.platform.adsConfigText = text;
        adsConfig_ = std::move(text);
    }
    // Copied again because adsConfigText may have been filled in after the first copy.
    settings_ = cl;
    recorder_.emplace();
    if (recorder_->Open(file_, error)) return true;
    error = "--record " + file_.string() + ": " + error;
    recorder_.reset();
    return false;
}

bool RunRecording::PrepareReplay(CommandLine& cl, std::string& error) {
    file_ = cl.replay;
    replayer_.emplace();
    std::string why;
    if (!replayer_->Open(file_, why)) {
        error = "--replay " + why;  // it names the file
        replayer_.reset();
        return false;
    }
    const RecordingHeader& h = replayer_->header();
    std::string scene, level, frameTime, headless;
    if (!ReadSetting(h, "scene", scene, why) || !ReadSetting(h, "level", level, why) ||
        !ReadSetting(h, "frame-time", frameTime, why) || !ReadSetting(h, "headless", headless, why)) {
        error = "--replay " + file_.string() + ": " + why;
        return false;
    }
    double dt = 0;
    int levelIndex = 0;
    // "-" is what HeaderFor writes when no level was asked for, so it skips the number check. The
    // negated range refuses a NaN frame time too, which dt <= 0 || dt > 1 would let through.
    if (!ToIndex(scene, cl.scene) || (level != "-" && !ToIndex(level, levelIndex)) ||
        !RecordingText::ToDouble(frameTime, dt) || !(dt > 0 && dt <= 1) || (headless != "0" && headless != "1")) {
        error = "--replay " + file_.string() + ": line 1: a setting out of range (scene, level, frame-time, headless)";
        return false;
    }
    if (level != "-") cl.level = levelIndex;
    cl.platform.engine.seed = h.seed;
    cl.platform.engine.frameTime = dt;
    // Only the engine option follows the recording; cl.headless keeps what this command line says,
    // so a headless recording can be replayed in a window.
    cl.platform.engine.headless = headless == "1";
    if (const auto& ads = replayer_->start().adsConfig) cl.platform.adsConfigText = *ads;
    if (cl.platform.engine.dataDir.empty()) {
        // A replay plays in a folder of its own unless told otherwise: never on the player's save.
        std::string pattern = (std::filesystem::temp_directory_path() / "farmhaul-replay-XXXXXX").string();
        // mkdtemp creates the folder and writes its real name over the X's in pattern, which is
        // why pattern is kept as scratchDir_.
        if (!::mkdtemp(pattern.data())) {
            error = "--replay: cannot make a data folder to play in";
            return false;
        }
        scratchDir_ = pattern;
        cl.platform.engine.dataDir = scratchDir_;
    }
    settings_ = cl;
    return true;
}

// Seed and frame time come from the engine, as the run really uses them. PrepareReplay looks up
// scene, level, frame-time and headless by these names, so a renamed key makes the replay fail
// with a missing setting.
RecordingHeader RunRecording::HeaderFor(const Engine& engine) const {
    RecordingHeader h;
    h.projectVersion = kProjectVersion;
    h.seed = engine.options().seed;
    h.options = {
        {"scene", std::to_string(settings_.scene)},
        {"level", settings_.level ? std::to_string(*settings_.level) : "-"},
        {"frame-time", RecordingText::Double(engine.options().frameTime)},
        {"headless", engine.options().headless ? "1" : "0"},
        {"autoplay", settings_.autoplay ? "1" : "0"},
    };
    return h;
}

bool RunRecording::Start(Engine& engine, std::string& error) {
    engine_ = &engine;
    if (recorder_) recorder_->Start(engine, HeaderFor(engine), TakePicture, adsConfig_);
    if (replayer_ && !replayer_->Start(engine, TakePicture, error)) {
        error = "--replay " + file_.string() + ": " + error;
        return false;
    }
    return true;
}

// A replay ignores realDt and takes its step from the replayer; otherwise realDt comes back
// unchanged.
std::optional<double> RunRecording::BeforeFrame(double realDt) {
    if (replayer_) return replayer_->BeforeFrame();
    if (recorder_) recorder_->BeforeFrame(realDt);
    return realDt;
}

bool RunRecording::AfterFrame() {
    if (replayer_) return replayer_->AfterFrame();
    if (recorder_) recorder_->AfterFrame();
    return true;
}

int RunRecording::Finish(bool stoppedByUser) {
    // A second call returns 0 and prints nothing, even when the first one returned an error.
    if (finished_) return 0;
    finished_ = true;
    if (recorder_) {
        std::string error;
        const long long frames = recorder_->frames();
        if (!recorder_->Finish(error)) {
            std::fprintf(stderr, "farmhaul: --record %s\n", error.c_str());
            return 2;
        }
        std::printf("record: %lld frames written to %s\n", frames, file_.c_str());
        return 0;
    }
    if (!replayer_) return 0;
    replayer_->Finish(stoppedByUser);
    if (replayer_->diverged()) {
        std::fprintf(stderr, "replay: %s\n", replayer_->divergence().c_str());
        return kDiverged;
    }
    std::printf("replay: %lld of %lld frames played as recorded\n", replayer_->framesPlayed(), replayer_->frameCount());
    return 0;
}

}  // namespace fh::app
