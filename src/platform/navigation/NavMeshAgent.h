#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavMeshPath.h"

struct dtCrowdAgentParams;

namespace fh {

class NavMesh;

// Walks its object over the navmesh with DetourCrowd: steering, avoidance of
// other agents, and turning toward where it goes. The navigation service moves
// every agent once per frame, at the start of the frame, so the frame's
// components all see the new positions. Agents stand upright: turning sets a
// rotation about +y only. An agent is in the crowd while it is
// enabled and its object active; disabling it takes it out and drops its path.
// Code that moves the object directly (a respawn, a rigid body) is followed:
// the agent is placed again where the object now is and keeps its destination.
class NavMeshAgent final : public Component {
public:
    ~NavMeshAgent() override;

    // Movement settings; changes reach the crowd at once.
    float speed() const { return speed_; }
    void set_speed(float v);
    float acceleration() const { return acceleration_; }
    void set_acceleration(float v);
    float angularSpeed() const { return angularSpeed_; }  // degrees per second
    void set_angularSpeed(float v);
    float stoppingDistance() const { return stoppingDistance_; }
    void set_stoppingDistance(float v);
    float radius() const { return radius_; }
    void set_radius(float v);
    float height() const { return height_; }
    void set_height(float v);
    int areaMask() const { return areaMask_; }
    void set_areaMask(int mask);
    // Off: the crowd simulates, the object stays where code puts it.
    bool updatePosition = true;
    bool updateRotation = true;

    // Stopped agents brake and hold; the path is kept for when they go on.
    bool isStopped() const { return isStopped_; }
    void set_isStopped(bool stopped);

    bool isOnNavMesh() const;
    // Sends the agent to the mesh point nearest `target`; false (and a log line)
    // when the agent is not on the mesh or the target is nowhere near it.
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return destination_; }
    Vector3 velocity() const { return velocity_; }
    // Where the crowd has the agent (the object's position unless updatePosition is off).
    Vector3 nextPosition() const { return simPosition_; }
    bool hasPath() const;
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const;
    // Along the path; 0 without a destination, infinity while the path is unknown.
    float remainingDistance() const;
    void ResetPath();
    // Puts the agent on the mesh at the point nearest `position`; drops its path.
    bool Warp(Vector3 position);

    void OnEnable() override;
    void OnDisable() override;

    // Service side.
    void JoinCrowd();      // (again) into the crowd at its current position
    void LeaveCrowd();     // the crowd is going away; the destination is kept
    void ForgetService();  // the service itself is going away
    void BeforeCrowdUpdate();
    void AfterCrowdUpdate(float dt);
    bool inCrowd() const { return crowdIndex_ >= 0; }
    int registryIndex = -1;

private:
    void FillParams(dtCrowdAgentParams& params);
    void PushParams();
    bool Place(Vector3 position);
    bool RequestDestination();
    void CheckArrival();
    void TurnToward(Vector3 direction, float dt);
    const char* objectName() const;

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int areaMask_ = -1;
    bool isStopped_ = false;

    NavMesh* nav_ = nullptr;  // while registered
    int crowdIndex_ = -1;
    bool hasDestination_ = false;
    bool arrived_ = false;
    Vector3 destination_{};
    Vector3 velocity_{};
    Vector3 simPosition_{};
    Vector3 lastWritten_{};
    uint64_t lastVersion_ = 0;
    float yaw_ = 0;           // heading last written, degrees about +y
    bool yawKnown_ = false;   // false once code may have turned the object
    bool warnedOffMesh_ = false;
};

}  // namespace fh
