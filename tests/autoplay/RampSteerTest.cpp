#include <gtest/gtest.h>

#include <cmath>

#include "app/autoplay/RampAutoplay.h"

namespace fh::app {
namespace {

struct SteerCase {
    const char* name;
    Vector3 forward;
    Vector3 aim;  // from a truck at the origin
    float steer;
};

class RampSteer : public ::testing::TestWithParam<SteerCase> {};

// x is to the right of +z: an aim to the right steers right (positive); full
// lock from 25 degrees off; height makes no difference.
TEST_P(RampSteer, TurnsTowardTheAimPoint) {
    const SteerCase c = GetParam();
    EXPECT_NEAR(RampAutoplay::SteerToward({0, 0, 0}, c.forward, c.aim, 25), c.steer, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RampSteer,
    ::testing::Values(SteerCase{"Ahead", {0, 0, 1}, {0, 5, 30}, 0},
                      SteerCase{"FullLockRight", {0, 0, 1}, {10, 0, 10}, 1},
                      SteerCase{"JustFullLockLeft", {0, 0, 1}, {-std::tan(25 * Mathf::Deg2Rad) * 10, 0, 10}, -1},
                      SteerCase{"TenDegreesLeft", {0, 0, 1}, {-std::tan(10 * Mathf::Deg2Rad) * 10, 0, 10}, -0.4f},
                      SteerCase{"FacingEastAimNorth", {1, 0, 0}, {0, 0, 10}, -1},
                      SteerCase{"FacingEastAimAhead", {1, 0, 0}, {20, -3, 0}, 0},
                      SteerCase{"OnTheAim", {0, 0, 1}, {0, 2, 0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fh::app
