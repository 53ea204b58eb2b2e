#pragma once
#include <vector>

#include "platform/core/Prefab.h"

namespace fh::content::level {

// The traffic's car templates: low-poly cars of several kinds with wheels,
// brake lights, smoke, an explosion and a burnt look, driven along the lanes
// by their own controllers; the last is the police car with its officer.
std::vector<Prefab> TrafficCarTemplates();

}  // namespace fh::content::level
