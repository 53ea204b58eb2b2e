#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"
#include "platform/services/ads/AdNetworkConfig.h"
#include "platform/services/ads/AdTypes.h"
#include "platform/services/prefs/Prefs.h"
#include "platform/services/remoteconfig/RemoteConfigStore.h"

// What a recorded run is made of, as RecordingWriter writes it and RecordingReader
// reads it back (the file's format is described in RecordingWriter.h).
namespace fh {

// The cheap picture of the game taken after each frame, which its replay must match.
struct FrameCheck {
    std::string subject;  // the object whose pose it is (the active player); empty: none
    Vector3 position;
    Quaternion rotation;
    std::uint64_t world = 0;  // a hash of every physics body's pose
    // Bit for bit (any NaN matches any NaN): a replay that drifts by one ulp has diverged.
    bool operator==(const FrameCheck& other) const;
};

// A line the driver (the built-in player, say) wrote between two frames: the replay
// has no driver, so it writes the line again in its place.
struct RecordedNote {
    LogLevel level = LogLevel::Info;
    std::string category;  // "log", or a trace category
    std::string text;
    bool operator==(const RecordedNote&) const = default;
};

struct RecordedScreen {
    int width = ScreenState::kDefaultWidth;
    int height = ScreenState::kDefaultHeight;
    float uiScale = 1.0f;
    bool operator==(const RecordedScreen&) const = default;
};

// The application went to the background or came back (a window's focus).
struct RecordedAppState {
    AppState state = AppState::Foreground;
    bool operator==(const RecordedAppState&) const = default;
};

// Something that happened between the last frame and this one, in order.
using FrameItem = std::variant<InputEvent, RecordedNote, RecordedScreen, RecordedAppState>;

struct RecordedFrame {
    double dt = 0;                 // the frame's unscaled time step, as the loop gave it
    std::vector<FrameItem> before;  // fed (or written) before the frame
    // What the frame's pending asynchronous scene load saw of its tasks (none or one).
    std::optional<SceneLoadGate::Tasks> load;
    FrameCheck check;
};

struct RecordingHeader {
    std::string projectVersion;
    std::uint64_t seed = 1;
    // The run's own settings, by name (start scene, level, frame time, ...).
    std::vector<std::pair<std::string, std::string>> options;
    const std::string* Option(std::string_view name) const;
};

// What the run started from, besides its header.
struct RecordingStart {
    std::int64_t clockMs = 0;  // the wall clock when it began, ms since 1970
    RecordedScreen screen;
    std::vector<std::pair<std::string, Prefs::Value>> store;  // in key order
    std::optional<RemoteConfigStore::Contents> remoteConfig;
    std::optional<std::string> adsConfig;  // the ad stand-in's outcomes (JSON text)
    std::optional<ViewerPolicy> adsViewer;  // who closes a shown ad, as the run began
    std::vector<InputEvent> inputSetup;    // the input's axis definitions
};

}  // namespace fh
