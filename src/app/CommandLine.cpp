/*
 * Turns the argument list into a CommandLine, or into one message for the user. ParseCommandLine
 * walks the arguments once, with small parsers for the values that must have a certain form. Rules
 * that span several options run after that walk, so the order in which options are given does not
 * matter to them. Nothing is started or created here; whether a scene or level exists is tested
 * later, in StartGame. A failure returns nothing, so half-filled settings never reach the caller.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <set>
#include <system_error>

#include "common/SceneNames.h"

namespace fh::app {

namespace {

// One year: beyond it a run is a mistake, and the frame count would stop being exact.
constexpr double kMaxSeconds = 31536000.0;
// A window smaller than this shows nothing legible; larger than this no display has.
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 16384;
// The --ui-scale message and the help text repeat these limits as plain text, so change all three
// together.
constexpr float kMinUiScale = 0.25f, kMaxUiScale = 4.0f;

// Names are matched exactly, so "UI" or " ui" is refused.
const std::set<std::string> kTraceCategories = {"scenes", "ui",     "log",    "analytics", "ads",      "input", "prefs",
                                                 "audio",  "os",     "timeline", "camera", "level",    "nav",
                                                 "autoplay", "all"};

// Takes the whole text or nothing: "5s" stops after one character and fails the length test, and
// "inf" and "nan" fail isfinite. std::stod throws on text without a number and on overflow, which
// ends as false. After a false, out may already hold a value.
bool ParseNumber(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// std::from_chars takes no leading space or plus sign, and a minus only for signed types. An empty
// text, a value too large for Int and trailing characters all give false; "12a" still leaves 12 in
// out.
template <class Int>
bool ParseInt(const std::string& text, Int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// %g drops trailing zeros, so 12.0 prints as 12 and 2.5 as 2.5, where std::to_string would print
// 12.000000.
std::string FormatSeconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}

// Splits at commas and appends each name to out, so a second --trace adds to the first. "ui,ads"
// gives "ui" from position 0 and "ads" from position 3. An empty piece is no category, so an empty
// list, a doubled comma and a trailing comma are all refused.
bool ParseTrace(const std::string& list, std::vector<std::string>& out, std::string& error) {
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string cat = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!kTraceCategories.count(cat)) {
            error = "unknown trace category \"" + cat +
                    "\" (scenes, ui, log, analytics, ads, input, prefs, audio, os, timeline, camera, all)";
            return false;
        }
        out.push_back(cat);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

// "1280x720": two whole numbers of pixels within the window limits.
bool ParseWindowSize(const std::string& text, WindowSettings& out, std::string& error) {
    // Splits at the first x; "1280x720x2" leaves "720x2" for the height, which ParseInt refuses.
    size_t x = text.find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h)) {
        error = "--window needs a size WIDTHxHEIGHT in pixels such as 1280x720, not \"" + text + "\"";
        return false;
    }
    if (w < kMinWindowSide || h < kMinWindowSide || w > kMaxWindowSide || h > kMaxWindowSide) {
        error = "--window " + text + ": each side must be " + std::to_string(kMinWindowSide) + " to " +
                std::to_string(kMaxWindowSide) + " pixels";
        return false;
    }
    // Written only once both sides have passed, so a refused size leaves out as it was.
    out.width = w;
    out.height = h;
    return true;
}

bool ParseSwitch(const std::string& option, const std::string& text, bool& out, std::string& error) {
    if (text == "on" || text == "off") {
        out = text == "on";
        return true;
    }
    error = option + " needs on or off, not \"" + text + "\"";
    return false;
}

// The data folder must be a folder or a place where one can be made: an existing
// non-folder, itself or as an ancestor, would leave the game unable to save.
bool CheckDataDir(const std::filesystem::path& dir, std::string& error) {
    namespace fs = std::filesystem;
    if (dir.empty()) {
        error = "--data-dir needs a folder, not an empty text";
        return false;
    }
    // Climbs from dir to the nearest path that exists, which decides. For notes.txt/save, where
    // notes.txt is a plain file, save is not found and notes.txt is then refused. A relative path
    // ends at an empty parent, which passes.
    for (fs::path p = dir; !p.empty(); p = p.parent_path()) {
        std::error_code ec;
        fs::file_status st = fs::status(p, ec);
        // Tested before ec, because a missing path may set ec too.
        if (st.type() == fs::file_type::not_found) {
            // The root is its own parent, so without this a missing root would loop for ever.
            if (p == p.parent_path()) break;
            continue;
        }
        if (ec) break;  // cannot be looked at here; the services report what fails
        if (fs::is_directory(st)) break;
        error = "--data-dir " + dir.string() + ": " + (p == dir ? "it" : "\"" + p.string() + "\"") +
                " exists and is not a folder";
        return false;
    }
    return true;
}

// What a recording or its replay cannot be combined with.
bool CheckRecording(const CommandLine& cl, std::string& error) {
    if (cl.record.empty() && cl.replay.empty()) return true;
    const std::string which = cl.replay.empty() ? "--record" : "--replay";
    if (!cl.record.empty() && !cl.replay.empty()) {
        error = "--record and --replay cannot be combined";
        return false;
    }
    // A server answers when it does: a replay could not answer the same in the same frame.
    if (!cl.platform.remoteConfigUrl.empty() || !cl.platform.analyticsUrl.empty()) {
        error = which + " cannot be combined with " +
                (cl.platform.remoteConfigUrl.empty() ? "--analytics-url" : "--remote-config-url") +
                ": a server's answers come at moments a replay cannot repeat";
        return false;
    }
    // A recording may set the seed, scene, level, ads and autoplay; the rest concerns replays
    // only.
    if (cl.replay.empty()) return true;
    if (cl.autoplay) {
        error = "--replay plays the recorded input back: it cannot be combined with --autoplay";
        return false;
    }
    // seedGiven and sceneGiven are needed because the default values cannot show whether the user
    // typed them: scene 0 is also a valid choice. With several given, the message names the first
    // in this order.
    if (cl.seedGiven || cl.sceneGiven || cl.level || !cl.platform.adsConfig.empty()) {
        error = "--replay takes the seed, scene, level and ad outcomes from the recording: leave out " +
                std::string(cl.seedGiven ? "--seed" : cl.sceneGiven ? "--scene" : cl.level ? "--level" : "--ads-config");
        return false;
    }
    return true;
}

}  // namespace

// The defaults and limits in this text are plain text; keep them in step with CommandLine's
// initial values, the constants above and the trace categories.
std::string HelpText() {
    return R"(usage: farmhaul [options]

Drive trucks, a big truck and a helicopter through a farm and a city, carrying
animals quest after quest.

  --headless              run without a window (as fast as possible, 1/60 s frames)
  --seconds S             stop after S seconds of simulated time (at most a year)
  --autoplay              let the built-in player play
  --pause-at S:D          headless: go to the background at second S, back D seconds later
  --scene N               start in scene N (0 consent, 1 splash, 3 menu, 4 level, 5 ramps)
  --level N               with --scene 4: the level to play, from 0 (default: the
                          first level not finished yet)
  --data-dir DIR          where the game keeps its files
                          (default $XDG_DATA_HOME/farmhaul or ~/.local/share/farmhaul)
  --seed N                seed of the random source
  --trace CATS            print events to stderr, CATS a comma list of scenes, ui,
                          log, analytics, ads, input, prefs, audio, os, timeline,
                          camera, level, nav, autoplay, or all
  --remote-config-url URL where the remote configuration is fetched
  --analytics-url URL     where analytics events are uploaded
  --ads-config FILE       outcomes of the ad stand-in per ad-unit id (JSON)
  --window WxH            the window's size in pixels (default 1280x720);
                          F11 toggles fullscreen, F3 a frame-time overlay
  --vsync on|off          wait for the display between frames (default on)
  --shadows on|off        the sun's shadows (default on)
  --ui-scale X            the interface's size, 0.25 to 4 (default 1)
  --screenshot FILE --at S  save a PNG of the window at S seconds of simulated
                          time and play on; such a run steps 1/60 s a frame,
                          as a headless one does, so the picture is the same
                          every time (a plain window follows the real clock)
  --record FILE           record the run into FILE: its time steps and every input
                          (keys, pad, pointer, touches, buttons pressed), with the
                          seed and what the run started from
  --replay FILE           play a recorded run back, with or without the window, and
                          check after every frame that it stays as recorded; the
                          seed, scene and level come from the recording, and without
                          --data-dir it plays in a data folder of its own (exit 4 at
                          the first frame that differs)
  --version               print the version and exit
  --help                  print this text and exit
)";
}

// args must begin with the first option, as a program name would be refused as unknown. The first
// bad option ends the walk. A repeated option overwrites its earlier value, except that --trace
// adds up and windowOption keeps the first name. --help and --version only set a flag, so a bad
// option after them still fails.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    bool atGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so "--record --headless" names a file
        // "--headless". Moving i on keeps the loop from reading the value as an option; a still
        // refers to the option, so later messages name it.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--version") {
            cl.showVersion = true;
        } else if (a == "--help" || a == "-h") {
            cl.showHelp = true;
        } else if (a == "--pause-at") {
            if (!value(v)) return std::nullopt;
            const size_t colon = v.find(':');
            double at = -1, span = -1;
            // For "2:5" at is 2 and span 5. Without a colon the first test ends the condition
            // before either part is cut out.
            if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), at) ||
                !ParseNumber(v.substr(colon + 1), span) || at < 0 || span < 0 || at > kMaxSeconds || span > kMaxSeconds) {
                error = "--pause-at needs S:D, two numbers of seconds (at most a year each), not \"" + v + "\"";
                return std::nullopt;
            }
            cl.pauseAt = at;
            cl.pauseFor = span;
        } else if (a == "--seconds") {
            double s;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, s) || s < 0) {
                error = "--seconds needs a number of seconds, not \"" + v + "\"";
                return std::nullopt;
            }
            if (s > kMaxSeconds) {
                error = "--seconds " + v + " is more than a year (31536000 s)";
                return std::nullopt;
            }
            cl.seconds = s;
        } else if (a == "--scene") {
            cl.sceneGiven = true;
            if (!value(v)) return std::nullopt;
            // Only the form is checked here; StartGame refuses an index no scene is registered
            // under.
            if (!ParseInt(v, cl.scene) || cl.scene < 0) {
                error = "--scene needs a build index, not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--level") {
            int level = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, level) || level < 0) {
                error = "--level needs a level number (0 or more), not \"" + v + "\"";
                return std::nullopt;
            }
            cl.level = level;
        } else if (a == "--seed") {
            cl.seedGiven = true;
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, cl.platform.engine.seed)) {
                error = "--seed needs a non-negative integer, not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            // Runs before the path is stored and only looks; no folder is made here.
            if (!CheckDataDir(v, error)) return std::nullopt;
            cl.platform.engine.dataDir = v;
        } else if (a == "--trace") {
            if (!value(v) || !ParseTrace(v, cl.platform.trace, error)) return std::nullopt;
        } else if (a == "--remote-config-url") {
            // The text is taken as it is; CheckRecording counts an empty URL as not given.
            if (!value(cl.platform.remoteConfigUrl)) return std::nullopt;
        } else if (a == "--analytics-url") {
            if (!value(cl.platform.analyticsUrl)) return std::nullopt;
        } else if (a == "--ads-config") {
            if (!value(v)) return std::nullopt;
            cl.platform.adsConfig = v;
        } else if (a == "--record" || a == "--replay") {
            std::string& file = a == "--record" ? cl.record : cl.replay;
            if (!value(file)) return std::nullopt;
            // An empty name means the option was not given, so it cannot stand for a file.
            if (file.empty()) {
                error = a + " needs a file name, not an empty text";
                return std::nullopt;
            }
        } else if (a == "--window") {
            if (!value(v) || !ParseWindowSize(v, cl.window, error)) return std::nullopt;
            if (cl.windowOption.empty()) cl.windowOption = a;
        } else if (a == "--vsync" || a == "--shadows") {
            // The conditional yields a reference, so ParseSwitch writes straight into the chosen
            // field.
            if (!value(v) || !ParseSwitch(a, v, a == "--vsync" ? cl.window.vsync : cl.window.shadows, error))
                return std::nullopt;
            if (cl.windowOption.empty()) cl.windowOption = a;
        } else if (a == "--ui-scale") {
            double scale = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, scale) || scale < kMinUiScale || scale > kMaxUiScale) {
                error = "--ui-scale needs a number from 0.25 to 4, not \"" + v + "\"";
                return std::nullopt;
            }
            cl.uiScale = static_cast<float>(scale);
        } else if (a == "--screenshot") {
            if (!value(cl.screenshot)) return std::nullopt;
            if (cl.screenshot.empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
        } else if (a == "--at") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, cl.screenshotAt) || cl.screenshotAt < 0 || cl.screenshotAt > kMaxSeconds) {
                error = "--at needs a number of seconds (at most a year), not \"" + v + "\"";
                return std::nullopt;
            }
            // 0 is a valid time and also the default, so a flag has to tell whether --at was
            // given.
            atGiven = true;
        } else {
            error = "unknown option \"" + a + "\" (see --help)";
            return std::nullopt;
        }
    }
    // Runs first among the combined checks, so --replay with --level is told to leave --level out
    // rather than to add --scene.
    if (!CheckRecording(cl, error)) return std::nullopt;
    // Other scenes reach the level through the menu, which picks the level itself.
    if (cl.level && cl.scene != scenes::kLevel) {
        // scene is 0 unless given, so --level alone ends here too.
        error = "--level plays a level directly: it needs --scene " + std::to_string(scenes::kLevel);
        return std::nullopt;
    }
    if (cl.pauseAt && !cl.headless) {
        error = "--pause-at stands in for the window's focus; it needs --headless";
        return std::nullopt;
    }
    if (!cl.screenshot.empty() && cl.headless) {
        error = "--screenshot needs the window; it cannot be combined with --headless";
        return std::nullopt;
    }
    // --ui-scale does not set windowOption, so a headless run accepts it.
    if (!cl.windowOption.empty() && cl.headless) {
        error = cl.windowOption + " sets up the window; it cannot be combined with --headless";
        return std::nullopt;
    }
    if (atGiven && cl.screenshot.empty()) {
        error = "--at is the time of a --screenshot; give the file with --screenshot FILE";
        return std::nullopt;
    }
    // A time equal to the end passes: --at 10 with --seconds 10 is accepted, --at 12 is not.
    // Without --seconds there is no end to compare with.
    if (!cl.screenshot.empty() && cl.seconds && cl.screenshotAt > *cl.seconds) {
        error = "--at " + FormatSeconds(cl.screenshotAt) + " is after the run ends (--seconds " +
                FormatSeconds(*cl.seconds) + "): the picture would never be taken";
        return std::nullopt;
    }
    return cl;
}

}  // namespace fh::app
