/*
 * Assembles a drivable truck on an existing object from the numbers in a TruckKind, and separately
 * lays out the on-screen controls. The body goes on first (box collider, rigidbody, drawn
 * chassis), then the vehicle controller with its four wheels, which is handed back to the caller.
 * Both steps take their heights from MountHeight, so collider, centre of mass and wheels shift
 * together when the wheel radius changes. The controls hold no link to the truck: they act through
 * input axis and button names.
 */
#include "content/level/TruckKit.h"

#include "content/BoxLook.h"
#include <array>
#include <string>

#include "content/UiStyle.h"
#include "content/level/ControlPads.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleController.h"
#include "platform/ui/OnScreenButton.h"

namespace fh::content::level {

namespace {

GameObject* Part(GameObject& parent, std::string name, Vector3 size, Vector3 centre, Color color) {
    GameObject* go = parent.scene()->CreateGameObject(std::move(name), parent.transform());
    go->transform()->set_localPosition(centre);
    AddBoxLook(*go, size, color);
    return go;
}

// The chassis sits above the wheels' mounts; the body's weight low between the wheels.
void AddTruckBody(GameObject& go, const TruckKind& kind) {
    // For kFarmTruck the mount is 0.3 + 0.4 = 0.7 m, so the chassis centre lies at 0.7 + 0.2 + 0.8
    // = 1.7 m and its underside at 0.9 m.
    float mount = MountHeight(kind);
    Vector3 centre{0, mount + 0.2f + kind.chassis.y / 2, 0};
    auto* box = go.AddComponent<BoxCollider>();
    box->set_size(kind.chassis);
    box->set_center(centre);
    auto* body = go.AddComponent<Rigidbody>();
    body->set_mass(kind.mass);
    body->set_centerOfMass({0, mount, 0});
    body->set_angularDrag(0.5f);
    Part(go, "Chassis", kind.chassis, centre, kind.color);
}

VehicleController* AddWheels(GameObject& go, const TruckKind& kind) {
    auto* drive = go.AddComponent<VehicleController>();
    drive->maxMotorForce = kind.motor;
    drive->topSpeed = kind.topSpeed;
    drive->frictionSlip = kind.grip;
    // Brakes and rolling resistance scale with mass, so kinds of different weight slow alike; 3500
    // kg gives 7000, 8750 and 70.
    drive->maxBrakeForce = kind.mass * 2.0f;
    drive->handbrakeForce = kind.mass * 2.5f;
    drive->rollingResistance = kind.mass * 0.02f;
    drive->wheelRadius = kind.wheelRadius;
    drive->suspensionRestLength = kSuspensionRest;
    float mount = MountHeight(kind);
    // The order is front left, front right, rear left, rear right. kWheelNames and wheelVisuals
    // are matched to it by index, so reorder them together.
    drive->wheelPositions = {Vector3{-kind.halfTrack, mount, kind.halfBase}, Vector3{kind.halfTrack, mount, kind.halfBase},
                             Vector3{-kind.halfTrack, mount, -kind.halfBase},
                             Vector3{kind.halfTrack, mount, -kind.halfBase}};
    static const std::array<const char*, 4> kWheelNames{"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft",
                                                        "WheelRearRight"};
    float d = kind.wheelRadius * 2;
    for (std::size_t w = 0; w < 4; ++w) {
        GameObject* wheel = Part(go, kWheelNames[w], {0.35f, d, d}, drive->wheelPositions[w], {0.1f, 0.1f, 0.1f, 1});
        drive->wheelVisuals[w] = wheel->transform();
    }
    return drive;
}

using ui::At;


}  // namespace

// At rest length a wheel's lowest point is mount - rest - radius = 0, which puts the object's
// origin on the road.
float MountHeight(const TruckKind& kind) { return kSuspensionRest + kind.wheelRadius; }

VehicleController* MakeTruck(GameObject& go, const TruckKind& kind) {
    go.set_tag("Player");
    AddTruckBody(go, kind);
    return AddWheels(go, kind);
}

void AddTruckPedals(GameObject* kit) {
    using namespace pads;
    Stick(kit, "SteeringStick", "Horizontal", "");
    // Offsets run inward from the right edge, hence the negative x of this second column.
    const float second = -kEdge - kPedalWidth - kGap;
    AxisPad(kit, "ThrottlePedal", "GAS", {-kEdge, kEdge}, {kPedalWidth, 210}, Tinted(ui::kGo), "Vertical", 1);
    AxisPad(kit, "BrakePedal", "BRAKE", {second, kEdge}, {kPedalWidth, 150}, Tinted(ui::kStop), "Brake", 1);
    // Shares the Vertical axis with the throttle at the opposite sign. The 210 repeats the
    // throttle's height and the 150 below the brake's, so a resized pedal needs both places
    // changed.
    AxisPad(kit, "ReverseButton", "R", {-kEdge, kEdge + 210 + kGap}, {kPedalWidth, 64}, ui::kControl, "Vertical", -1);
    Pad(kit, "HandbrakeButton", "HAND", {second, kEdge + 150 + kGap}, {kPedalWidth, 70}, ui::kControl)->buttonName =
        "Handbrake";
}

}  // namespace fh::content::level
