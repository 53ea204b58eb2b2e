#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/boot/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace fh::test {

// A folder under the system temp dir, removed with its contents at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A fresh headless engine with every standard service, a temporary data folder,
// fixed 1/60 s frames, seed 1, and every log line and trace event captured.
class HeadlessFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Engine& engine() { return *engine_; }
    // The active scene to build into: the loaded one, or a fresh empty one if none is.
    Scene& scene();
    GameObject* Create(std::string name, Transform* parent = nullptr) { return scene().CreateGameObject(std::move(name), parent); }

    void Step(int frames = 1);
    // Steps whole frames until at least `seconds` of unscaled time have passed.
    void Advance(double seconds);
    // Steps frames of exactly one physics step each (0.02 s) at time scale 1.
    void StepPhysics(int steps);

    std::vector<std::string> LogLines() const { return engine_->log().CapturedLines("log"); }
    std::vector<std::string> TraceLines(std::string_view category) const {
        return engine_->log().CapturedLines(category);
    }
    bool Logged(std::string_view text) const { return engine_->log().Contains(text, "log"); }

    // Ends this engine (orderly quit) and starts a new one on the same data folder.
    void Restart();
    // Options for the next engine (before Restart, or in a SetUp override before the base).
    PlatformOptions options;
    const std::filesystem::path& dataDir() const { return dir_->path(); }

private:
    void StartEngine();

    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace fh::test
