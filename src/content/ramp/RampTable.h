#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/level/QuestTable.h"
#include "platform/core/Math.h"

// The stunt courses' table (src/content/data/ramps.json). A course is laid out in
// its own frame: z runs from the start toward the finish, x to the right, y up;
// the scene puts each course on its own stretch of the world.
namespace fh::content::ramp {

// A flat deck: the rectangle x0..x1 by z0..z1, its top at `top`.
struct Deck {
    Vector2 x, z;  // (min, max) each
    float top = 10;
};

// A slab rising along z from `from` (top at z0) to `to` (top at z1), x0..x1 wide.
struct Ramp {
    Vector2 x, z;
    float from = 10, to = 12;
};

// A wall of loose crates standing across the course at z, on a deck whose top is `top`.
struct CrateWall {
    float x = 0, z = 0, top = 10;
    int across = 4, high = 2;
    float size = 1.2f;  // metres each way
};

// A block that swings across the course (ShuttleMotion) over a deck whose top is `top`.
struct Slider {
    float x = 0, z = 0, top = 10;
    Vector3 size{3, 2, 3};
    float amplitude = 6, period = 4, phase = 0;
};

// An aim point of the driven line, and the speed (km/h) to hold toward it.
struct AimPoint {
    Vector2 at;  // (x, z)
    float speed = 50;
};

struct Course {
    std::string name;
    std::string message;  // RampLevelStats.RampLevelMessage
    int animal = 0;       // index into the level's animal kinds
    int coins = 0;
    Vector3 start;        // where the truck starts, facing +z
    Vector3 finish;       // the middle of the finish volume's floor
    std::vector<Deck> decks;
    std::vector<Ramp> ramps;
    std::vector<CrateWall> crates;
    std::vector<Slider> sliders;
    std::vector<AimPoint> line;
};

struct RampTable {
    int maximumLevels = 4;
    int rewardedVideoCoins = 0;
    std::vector<Course> courses;
};

inline constexpr int kMaxCourses = 12;
inline constexpr float kMinTop = 6;   // a deck's top clears the fail volume under the course
inline constexpr float kMaxTop = 40;
inline constexpr float kMaxReach = 400;  // metres from the course's origin

// Reads and checks the table (JSON text named `source` in error lines):
//   {"maximumLevels": 4, "rewardedVideoCoins": 250, "courses": [
//     {"name": "...", "message": "...", "animal": "Cow", "coins": 150,
//      "start": [0, 10, 0], "finish": [0, 10, 160],
//      "decks": [{"x": [-6, 6], "z": [-10, 70], "top": 10}],
//      "ramps": [{"x": [-5, 5], "z": [70, 84], "from": 10, "to": 13}],
//      "crates": [{"x": 0, "z": 40, "top": 10, "across": 4, "high": 2}],
//      "sliders": [{"x": 0, "z": 60, "top": 10, "amplitude": 6, "period": 4, "phase": 0.25}],
//      "line": [[0, 60, 55], [0, 160, 40]]}]}
// "animal" names one of `animals` (the level's kinds); "line" holds [x, z, km/h]
// points, at least two. "maximumLevels" is 1 to the number of courses. Every
// fault is one line naming the course and the field:
//   ramps.json: courses[2].animal: "Yak" is not one of Cow, Sheep, ...
// With any fault there is no table.
std::optional<RampTable> ReadRampTable(std::string_view text, std::string_view source,
                                       const std::vector<level::AnimalKind>& animals, std::vector<std::string>& errors);

}  // namespace fh::content::ramp
