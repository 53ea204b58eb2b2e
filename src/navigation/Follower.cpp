#include "navigation/Follower.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace fh {

void Follower::Start() {
    if (!m_Graph) {
        Debug::LogError(HierarchyPath() + ": Follower.m_Graph is not set; nothing to follow");
        return;
    }
    m_Path = m_Graph->ShortestPath(m_Start.get(), m_End.get());
    Follow(m_Path);
}

void Follower::Update() {
    GameObject* node = m_Current.get();
    if (!node) return;
    Transform* t = transform();
    t->set_position(Vector3::MoveTowards(t->position(), node->transform()->position(), m_Speed));
}

void Follower::Follow(WaypointGraph::Path path) {
    StopCoroutine(following_);
    following_ = 0;
    m_Path = std::move(path);
    if (m_Path.empty() || !m_Path.front()) {
        m_Current = nullptr;
        Debug::LogError(HierarchyPath() + ": the path to follow has no nodes (does the graph connect m_Start to m_End?)");
        return;
    }
    transform()->set_position(m_Path.front()->transform()->position());
    following_ = StartCoroutine(FollowPath());
}

bool Follower::Reached(const Ref<GameObject>& node) const {
    // A node destroyed on the way is passed over.
    GameObject* n = node.get();
    return !n || (transform()->position() - n->transform()->position()).sqrMagnitude() < kReached * kReached;
}

Sequence Follower::FollowPath() {
    // By index: a Follow from outside stops this sequence before it replaces the
    // path. The condition captures only this (see Until).
    for (size_t i = 0; i < m_Path.size(); ++i) {
        m_Current = m_Path[i];
        co_await Until([this] { return Reached(m_Current); });
    }
    m_Current = nullptr;
}

}  // namespace fh
