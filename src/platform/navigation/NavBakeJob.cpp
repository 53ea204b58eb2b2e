/*
 * Gets the navmesh for one scene load, from a baked file when one fits and by building it
 * otherwise. Run tries the file, falls back to Bake, which saves its result for a later load, and
 * then sets done_. Messages from a worker gather under linesMutex_ until SayHeldLines emits them,
 * while the result and its figures have no lock and depend on done_.
 */
#include "platform/navigation/NavBakeJob.h"

#include <fmt/format.h>

#include <chrono>
#include <system_error>

#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshFile.h"

namespace fh {

void NavBakeJob::Say(LogLevel level, std::string text) { Say({NavBakeMessage{level, std::move(text)}}); }

// The owner thread emits directly. Others test the flag and append under one lock, so no line can
// land in heldLines_ after SayHeldLines has emptied it.
void NavBakeJob::Say(std::vector<NavBakeMessage> messages) {
    if (std::this_thread::get_id() != owner_) {
        std::lock_guard lock(linesMutex_);
        if (!linesHandedOver_) {
            for (auto& m : messages) heldLines_.push_back(std::move(m));
            return;
        }
    }
    NavMeshBuilder::Emit(messages);
}

void NavBakeJob::SayHeldLines() {
    std::vector<NavBakeMessage> lines;
    {
        std::lock_guard lock(linesMutex_);
        linesHandedOver_ = true;
        lines.swap(heldLines_);
    }
    NavMeshBuilder::Emit(lines);
}

void NavBakeJob::Run(LoadProgress* progress) {
    auto start = std::chrono::steady_clock::now();
    bool cancelled = progress && progress->cancelled();
    if (!cancelled && !TryBakedFile()) Bake(progress);
    // A cancel may arrive while the file is read or just after a build finishes, so a complete
    // result is dropped here too.
    if (progress && progress->cancelled()) result_.reset();
    if (progress) progress->Report(1.0f);
    milliseconds_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Must stay last: this release store pairs with the acquire load in done(), making the result,
    // timing and tile count visible to the thread that reads true.
    done_.store(true, std::memory_order_release);
}

bool NavBakeJob::TryBakedFile() {
    if (bakedFile.empty()) return false;
    std::error_code ec;
    if (!std::filesystem::exists(bakedFile, ec)) {
        Say(LogLevel::Info, fmt::format("NavMesh: no baked file {} yet; baking", bakedFile.string()));
        return false;
    }
    std::string error;
    auto data = NavMeshFile::Read(bakedFile, error);
    if (!data) {
        // A cache gone bad costs one bake, not the level: a warning, then the bake replaces it.
        Say(LogLevel::Warning,
            fmt::format("NavMesh: baked file {} is unusable ({}); baking instead", bakedFile.string(), error));
        return false;
    }
    if (data->inputHash != geometry.Hash(settings)) {
        Say(LogLevel::Warning,
            fmt::format("NavMesh: {} was baked from other geometry or settings; baking again", bakedFile.string()));
        return false;
    }
    result_ = std::move(data);
    fromFile_ = true;
    return true;
}

void NavBakeJob::Bake(LoadProgress* progress) {
    NavMeshBuilder builder(geometry, settings);
    result_ = builder.Build([progress](float f) {
        if (progress) progress->Report(f);
    }, [progress] { return progress && progress->cancelled(); });
    tilesBaked_ = builder.tilesBaked();
    Say(builder.messages());
    // A null result writes no file, so a scene with nothing walkable bakes again on its next load.
    if (!result_ || bakedFile.empty() || (progress && progress->cancelled())) return;
    std::string error;
    if (!NavMeshFile::Write(*result_, bakedFile, error))
        Say(LogLevel::Warning, "NavMesh: cannot keep the bake: " + error);
}

// One living anchor is enough; with no anchors the scene counts as gone.
bool NavBakeJob::SceneAlive() const {
    for (const auto& a : anchors)
        if (!a.expired()) return true;
    return false;
}

std::unique_ptr<NavMeshData> NavBakeJob::TakeResult() { return std::move(result_); }

}  // namespace fh
