// The stunt courses: decks high above the ground, ramps to jump the gaps between
// them, walls of loose crates, blocks swinging across, a finish arch and a fail
// volume under the whole course (the ground below the gaps, the drop off its
// edges). Each course stands on its own stretch of the world, kCourseSpacing
// apart, hidden until the controller launches it.
#include <algorithm>
#include <cmath>
#include <string>

#include "content/ramp/RampParts.h"
#include "content/ramp/RampScene.h"
#include "content/ramp/ShuttleMotion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "ramp/DeathCollider.h"
#include "ramp/FinishCollider.h"
#include "ramp/RampCourseLine.h"
#include "ramp/RampLevelStats.h"
#include "ramp/RampModeGameManager.h"

namespace fh::content::ramp::detail {

namespace {

constexpr float kDeckThickness = 1.0f;
constexpr float kRampThickness = 0.6f;
constexpr float kCrateMass = 25;
// The fail volume: from the ground to this height, everywhere under the course and this far round it.
constexpr float kFailTop = kMinTop - 2;
constexpr float kFailMargin = 40;
constexpr Vector3 kFinishSize{16, 5, 6};

constexpr Color kDeckColor{0.55f, 0.55f, 0.6f, 1};
constexpr Color kRampColor{0.85f, 0.55f, 0.2f, 1};
constexpr Color kCrateColor{0.6f, 0.42f, 0.22f, 1};
constexpr Color kSliderColor{0.8f, 0.15f, 0.15f, 1};
constexpr Color kFinishColor{1.0f, 0.8f, 0.16f, 1};
constexpr Color kVictoryColors[] = {{0.2f, 0.8f, 0.3f, 1}, {1, 0.8f, 0.2f, 1}, {0.3f, 0.5f, 1, 1}, {1, 0.3f, 0.6f, 1}};

Vector3 Mid(Vector2 x, float y, Vector2 z) { return {(x.x + x.y) / 2, y, (z.x + z.y) / 2}; }

// A solid box: a static collider and its look on the same object, at `centre` (world).
GameObject* Solid(RampAssembly& a, GameObject* parent, std::string name, Vector3 size, Vector3 centre, Color color) {
    GameObject* go = a.Obj(std::move(name), parent);
    go->transform()->set_position(centre);
    go->AddComponent<BoxCollider>()->set_size(size);
    Shape(a, go, "Look", size, {}, color);
    return go;
}

void AddDeck(RampAssembly& a, GameObject* track, Vector3 origin, const Deck& d, int i) {
    const Vector3 size{d.x.y - d.x.x, kDeckThickness, d.z.y - d.z.x};
    Solid(a, track, "Deck" + std::to_string(i), size, origin + Mid(d.x, d.top - kDeckThickness / 2, d.z), kDeckColor);
}

// Turned about x so that its top rises from `from` to `to` along +z; a turn with
// a negative angle lifts the far end (x right, y up, z forward).
void AddRamp(RampAssembly& a, GameObject* track, Vector3 origin, const Ramp& r, int i) {
    const float run = r.z.y - r.z.x, rise = r.to - r.from;
    const float length = std::sqrt(run * run + rise * rise);
    const float angle = std::atan2(rise, run);
    const Vector3 normal{0, std::cos(angle), -std::sin(angle)};
    const Vector3 topMiddle = origin + Mid(r.x, (r.from + r.to) / 2, r.z);
    GameObject* go = Solid(a, track, "Ramp" + std::to_string(i), {r.x.y - r.x.x, kRampThickness, length},
                           topMiddle - normal * (kRampThickness / 2), kRampColor);
    go->transform()->set_eulerAngles({-angle * Mathf::Rad2Deg, 0, 0});
}

void AddCrates(RampAssembly& a, GameObject* track, Vector3 origin, const CrateWall& w, int i) {
    GameObject* wall = a.Obj("Crates" + std::to_string(i), track);
    const float step = w.size * 1.02f;
    for (int row = 0; row < w.high; ++row)
        for (int col = 0; col < w.across; ++col) {
            const float x = w.x + (static_cast<float>(col) - static_cast<float>(w.across - 1) / 2) * step;
            const Vector3 at = origin + Vector3{x, w.top + w.size / 2 + static_cast<float>(row) * step, w.z};
            GameObject* crate = Solid(a, wall, "Crate" + std::to_string(row * w.across + col),
                                      {w.size, w.size, w.size}, at, kCrateColor);
            crate->AddComponent<Rigidbody>()->set_mass(kCrateMass);
        }
}

void AddSlider(RampAssembly& a, GameObject* track, Vector3 origin, const Slider& s, int i) {
    GameObject* go = Solid(a, track, "Slider" + std::to_string(i), s.size,
                           origin + Vector3{s.x, s.top + s.size.y / 2, s.z}, kSliderColor);
    auto* body = go->AddComponent<Rigidbody>();
    body->set_isKinematic(true);
    auto* motion = go->AddComponent<ShuttleMotion>();
    motion->axis = {1, 0, 0};
    motion->amplitude = s.amplitude;
    motion->period = s.period;
    motion->phase = s.phase;
}

// The finish: an arch over a trigger box; the arch gives way to a burst of colour.
void AddFinish(RampAssembly& a, GameObject* track, Vector3 origin, const Course& c) {
    GameObject* go = a.Obj("Finish", track);
    go->transform()->set_position(origin + c.finish);
    auto* box = go->AddComponent<BoxCollider>();
    box->set_size(kFinishSize);
    box->set_center({0, kFinishSize.y / 2, 0});
    box->set_isTrigger(true);
    auto* finish = go->AddComponent<FinishCollider>();
    GameObject* arch = a.Obj("ColliderParticles", go);
    const float half = kFinishSize.x / 2;
    Shape(a, arch, "PostLeft", {0.5f, kFinishSize.y, 0.5f}, {-half, kFinishSize.y / 2, 0}, kFinishColor);
    Shape(a, arch, "PostRight", {0.5f, kFinishSize.y, 0.5f}, {half, kFinishSize.y / 2, 0}, kFinishColor);
    Shape(a, arch, "Banner", {kFinishSize.x + 0.5f, 0.8f, 0.3f}, {0, kFinishSize.y, 0}, kFinishColor);
    GameObject* burst = a.Obj("VictoryParticles", go, false);
    for (int i = 0; i < 12; ++i) {
        const float turn = static_cast<float>(i) * 0.5236f;  // 30 degrees apart
        Shape(a, burst, "Spark" + std::to_string(i), {0.5f, 0.5f, 0.5f},
              {std::cos(turn) * half * 0.7f, 2.5f + 1.5f * std::sin(turn * 2), std::sin(turn) * 2}, kVictoryColors[i % 4]);
    }
    finish->ColliderParticles = arch;
    finish->VictoryParticles = burst;
}

// Under the whole course: decks, ramps and the gaps between them.
void AddFailVolume(RampAssembly& a, GameObject* track, Vector3 origin, const Course& c) {
    Vector2 x{c.start.x, c.start.x}, z{c.start.z, c.start.z};
    auto cover = [&](Vector2 xs, Vector2 zs) {
        x = {std::min(x.x, xs.x), std::max(x.y, xs.y)};
        z = {std::min(z.x, zs.x), std::max(z.y, zs.y)};
    };
    for (const Deck& d : c.decks) cover(d.x, d.z);
    for (const Ramp& r : c.ramps) cover(r.x, r.z);
    cover({c.finish.x, c.finish.x}, {c.finish.z, c.finish.z});
    GameObject* go = a.Obj("Fail", track);
    go->transform()->set_position(origin + Mid(x, kFailTop / 2, z));
    auto* box = go->AddComponent<BoxCollider>();
    box->set_size({x.y - x.x + 2 * kFailMargin, kFailTop, z.y - z.x + 2 * kFailMargin});
    box->set_isTrigger(true);
    go->AddComponent<DeathCollider>();
}

void AddLine(RampAssembly& a, GameObject* track, Vector3 origin, const Course& c) {
    GameObject* go = a.Obj("Line", track);
    auto* line = go->AddComponent<RampCourseLine>();
    for (std::size_t i = 0; i < c.line.size(); ++i) {
        GameObject* aim = a.Obj("Aim" + std::to_string(i), go);
        aim->transform()->set_position(origin + Vector3{c.line[i].at.x, c.start.y, c.line[i].at.y});
        line->AimPoints.push_back(aim);
        line->Speeds.push_back(c.line[i].speed);
    }
}

void BuildCourse(RampAssembly& a, GameObject* courses, const Course& c, int index) {
    const Vector3 origin{static_cast<float>(index) * kCourseSpacing, 0, 0};
    GameObject* holder = a.Obj("Course" + std::to_string(index), courses);
    auto* stats = holder->AddComponent<RampLevelStats>();
    stats->RampLevelMessage = c.message;
    stats->AnimalNumber = c.animal;
    stats->CoinReward = c.coins;
    GameObject* start = a.Obj("StartingPosition", holder);
    start->transform()->set_position(origin + c.start);
    stats->StartingPosition = start;
    GameObject* track = a.Obj("Track", holder, false);
    stats->LevelObject = track;
    int i = 0;
    for (const Deck& d : c.decks) AddDeck(a, track, origin, d, i++);
    i = 0;
    for (const Ramp& r : c.ramps) AddRamp(a, track, origin, r, i++);
    i = 0;
    for (const CrateWall& w : c.crates) AddCrates(a, track, origin, w, i++);
    i = 0;
    for (const Slider& s : c.sliders) AddSlider(a, track, origin, s, i++);
    AddFinish(a, track, origin, c);
    AddFailVolume(a, track, origin, c);
    AddLine(a, track, origin, c);
    a.ramp->LevelStats.push_back(stats);
}

}  // namespace

void BuildCourses(RampAssembly& a) {
    // The ground far below the decks, so a fall ends somewhere.
    const float width = kCourseSpacing * static_cast<float>(a.table.courses.size()) + 2 * kFailMargin;
    Solid(a, a.Obj("Ground"), "Field", {width, 1, 2 * kMaxReach},
          {width / 2 - kFailMargin - kCourseSpacing / 2, -0.5f, kMaxReach / 2}, {0.3f, 0.5f, 0.25f, 1});
    GameObject* courses = a.Obj("Courses");
    for (std::size_t c = 0; c < a.table.courses.size(); ++c) BuildCourse(a, courses, a.table.courses[c], static_cast<int>(c));
    a.ramp->MaximumLevels = a.table.maximumLevels;
}

}  // namespace fh::content::ramp::detail
