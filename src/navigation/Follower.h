#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/WaypointGraph.h"

namespace fh {

// Moves its object along the shortest route through a graph of node objects: it
// jumps to the first node, then glides from node to node a fixed distance per
// frame until it reaches the last.
class Follower : public Behaviour {
public:
    // Within this the object stands on a node.
    static constexpr float kReached = 0.00001f;

    Ref<WaypointGraph> m_Graph;
    Ref<GameObject> m_Start, m_End;
    float m_Speed = 0.01f;  // per frame, whatever the frame time
    WaypointGraph::Path m_Path;
    Ref<GameObject> m_Current;  // the node being moved to; empty while idle

    // Start: follows the graph's shortest route from m_Start to m_End.
    void Start() override;
    // Every frame: a step of at most m_Speed towards the current node.
    void Update() override;

    // Starts over on `path`, at its first node; a running follow is abandoned.
    void Follow(WaypointGraph::Path path);
    // The follow sequence: each node in turn, until the object stands on it.
    Sequence FollowPath();

private:
    bool Reached(const Ref<GameObject>& node) const;

    SequenceId following_ = 0;
};

}  // namespace fh
