#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/level/Rect.h"
#include "content/level/RoadNetwork.h"
#include "platform/core/Math.h"

namespace fh::content::level {

// A named place of the open world: where quests put their markers and the
// level puts its players, vehicles and props. `position` is on the ground (on
// the navigation mesh); `yaw` is the way a vehicle parked there faces, degrees.
struct Anchor {
    Vector3 position;
    float yaw = 0.0f;
};

// Where the playable world ends: the ground's extent and the sea's areas.
struct WorldEdges {
    Rect ground;
    std::vector<Rect> sea;
};

// The named places of the generated world. The world builder fills it; the quest
// table and the scene refer to places only by name, so a world change never
// leaves an index pointing nowhere.
class LevelWorld {
public:
    LevelWorld() = default;
    explicit LevelWorld(std::map<std::string, Anchor, std::less<>> anchors) : anchors_(std::move(anchors)) {}

    void Add(std::string name, Anchor a) { anchors_.insert_or_assign(std::move(name), a); }
    // False (and `out` untouched) for a name the world does not have.
    bool Find(std::string_view name, Anchor& out) const {
        auto it = anchors_.find(name);
        if (it == anchors_.end()) return false;
        out = it->second;
        return true;
    }
    // The roads as a graph (junctions, road centre lines and lanes), for what
    // the level places along them.
    void SetRoads(RoadNetwork roads) { roads_ = std::move(roads); }
    const RoadNetwork& roads() const { return roads_; }
    // The world's edges, for the volumes that end the level there; none in a world without them.
    void SetEdges(WorldEdges edges) { edges_ = std::move(edges); }
    const std::optional<WorldEdges>& edges() const { return edges_; }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        names.reserve(anchors_.size());
        for (const auto& [name, a] : anchors_) names.push_back(name);
        return names;
    }

private:
    std::map<std::string, Anchor, std::less<>> anchors_;
    RoadNetwork roads_;
    std::optional<WorldEdges> edges_;
};

}  // namespace fh::content::level
