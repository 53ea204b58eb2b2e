#pragma once
// Shared by the tests that need a display (they run under xvfb-run): the game
// program, a headless engine of the same scene at the same frame, and pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/ui/Rect.h"
#include "render/Picture.h"

namespace fh::test {

// The game program, as CTest passes it.
inline std::string GameProgram() {
    const char* bin = std::getenv("FARMHAUL_BIN");
    return bin ? bin : "";
}

struct ProgramRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Runs the game with `args` (each quoted), waiting for it to end.
inline ProgramRun RunGame(const std::vector<std::string>& args) {
    std::string command = "'" + GameProgram() + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " 2>&1";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A headless engine started as the game starts (same scene, fresh data folder),
// stepped `frames` fixed frames: the state a screenshot of that frame shows.
inline std::unique_ptr<Engine> HeadlessAt(int scene, int frames, const std::filesystem::path& dataDir,
                                          std::optional<int> level = std::nullopt) {
    app::CommandLine cl;
    cl.scene = scene;
    cl.level = level;
    cl.platform.engine.dataDir = dataDir;
    cl.platform.setupLog = [](Logger& log) { log.SetSink([](const LogRecord&) {}); };
    auto engine = app::StartGame(cl, cl.platform);
    for (int i = 0; engine && i < frames; ++i) engine->Step();
    return engine;
}

// Pixels of `r` (screen pixels, origin bottom left) within `tolerance` of `c` in
// every channel, and how many pixels the rectangle holds.
struct Count {
    int matching = 0;
    int total = 0;
};
inline Count PixelsNear(const render::Picture& p, const Rect& r, Color c, int tolerance) {
    Count count;
    const int x0 = std::max(0, static_cast<int>(std::ceil(r.x))), x1 = std::min(p.width, static_cast<int>(r.x + r.width));
    const int top = std::max(0, p.height - static_cast<int>(r.y + r.height));
    const int bottom = std::min(p.height, p.height - static_cast<int>(std::ceil(r.y)));
    const int want[3] = {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                         static_cast<int>(std::lround(c.b * 255))};
    for (int y = top; y < bottom; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* px = p.At(x, y);
            ++count.total;
            bool near = true;
            for (int k = 0; k < 3; ++k) near = near && std::abs(px[k] - want[k]) <= tolerance;
            count.matching += near ? 1 : 0;
        }
    return count;
}

}  // namespace fh::test
