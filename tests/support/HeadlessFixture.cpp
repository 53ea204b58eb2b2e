/*
 * Gives each test a private temporary folder and a quiet headless engine running on it. SetUp
 * makes the folder before the engine that uses it, and TearDown undoes them in reverse. Time moves
 * only when a test steps the engine.
 */
#include "HeadlessFixture.h"

#include <cstdlib>
#include <random>
#include <system_error>

namespace fh::test {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("farmhaul-test-" + std::to_string(rd()) + std::to_string(attempt));
        std::error_code ec;
        // False also when the folder already exists, so a name in use leads to another try, never
        // to a shared folder.
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void HeadlessFixture::SetUp() {
    dir_ = std::make_unique<TempDir>();
    StartEngine();
}

void HeadlessFixture::TearDown() {
    engine_.reset();
    dir_.reset();
}

void HeadlessFixture::StartEngine() {
    // These three settings are rewritten at each start, so a test's own values for them in options
    // don't last.
    options.engine.dataDir = dir_->path();
    options.engine.headless = true;
    options.setupLog = [](Logger& log) {
        log.SetCapture(true);
        // Quiet: tests assert on the captured lines instead.
        log.SetSink([](const LogRecord&) {});
    };
    engine_ = CreateEngine(options);
}

void HeadlessFixture::Restart() {
    // Assigning in StartEngine alone would build the new engine while the old one still lived on
    // the same folder.
    engine_.reset();
    StartEngine();
}

Scene& HeadlessFixture::scene() {
    if (!engine_->activeScene()) engine_->CreateEmptyScene();
    return *engine_->activeScene();
}

void HeadlessFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Step();
}

void HeadlessFixture::Advance(double seconds) {
    // The small margin absorbs rounding in the summed frame times, which could otherwise cost an
    // extra frame.
    double end = engine_->time().unscaledTime + seconds - 1e-9;
    while (engine_->time().unscaledTime < end) engine_->Step();
}

void HeadlessFixture::StepPhysics(int steps) {
    for (int i = 0; i < steps; ++i) engine_->Step(engine_->time().fixedDeltaTime);
}

}  // namespace fh::test
