#pragma once
#include <gtest/gtest.h>

#include <string>

#include "HeadlessFixture.h"
#include "platform/core/Mesh.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshSource.h"

namespace fh::test {

// A headless engine whose navmesh uses small tiles (4.8 m), so even the small
// test grounds bake into several tiles and paths cross tile edges.
class NavFixture : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        nav = engine().GetService<NavMesh>();
        ASSERT_NE(nav, nullptr) << "the standard engine has a navigation service";
        NavMeshSettings s;
        s.tileSize = 16;
        s.bakeThreads = 2;
        nav->set_settings(s);
    }

    // A flat walkable rectangle of `area`, centred at `center`.
    GameObject* AddGround(Vector3 center, float sizeX, float sizeZ, int area = 0, Scene* into = nullptr) {
        GameObject* go = into ? into->CreateGameObject("Ground") : Create("Ground");
        go->transform()->set_position(center);
        auto* source = go->AddComponent<NavMeshSource>();
        source->SetMesh(Mesh::Quad(sizeX, sizeZ));
        source->set_area(area);
        return go;
    }

    // A blocking box standing on the ground, centred at `center` in xz.
    GameObject* AddWall(Vector3 center, Vector3 size, Scene* into = nullptr) {
        GameObject* go = into ? into->CreateGameObject("Wall") : Create("Wall");
        go->transform()->set_position({center.x, size.y * 0.5f, center.z});
        auto* source = go->AddComponent<NavMeshSource>();
        source->SetBox(size);
        source->set_notWalkable(true);
        return go;
    }

    // The standard test level: a 20 x 20 m ground with a wall 2 m thick across
    // its middle from z = -7 to z = 10 (the gap is at the -z side).
    void BuildWalledGround(Scene* into = nullptr) {
        AddGround({0, 0, 0}, 20, 20, 0, into);
        AddWall({0, 0, 1.5f}, {2, 3, 17}, into);
    }

    NavMesh* nav = nullptr;
};

}  // namespace fh::test
