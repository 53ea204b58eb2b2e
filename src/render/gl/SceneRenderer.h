#pragma once
#include <string>
#include <vector>

#include "render/DrawBatches.h"
#include "render/FrameStats.h"
#include "render/LineRibbon.h"
#include "render/Matrix.h"
#include "render/gl/Gl.h"
#include "render/gl/MeshCache.h"
#include "render/gl/ShaderProgram.h"

namespace fh {
class Camera;
}

namespace fh::render {
class SceneWalk;
}

namespace fh::render::gl {

// The one sun of the world and its shadow.
struct Sunlight {
    Vector3 toSun = Vector3{-0.42f, 0.82f, -0.38f}.normalized();
    // Soft: the chase cameras mostly see the vehicles' backs, which face away
    // from the sun as often as not, and must still read.
    Vector3 color{0.64f, 0.60f, 0.53f};
    Vector3 skyAmbient{0.55f, 0.58f, 0.65f};
    Vector3 groundAmbient{0.43f, 0.41f, 0.37f};
    // The shadowed box around the focus of the view: half its width, and the map's texels.
    float shadowHalfSize = 70.0f;
    float shadowDepth = 300.0f;
    int shadowMapSize = 2048;
};

// Draws the 3D world through a camera: meshes flat-shaded and instanced, the sun's
// shadow, line ribbons with their outlines. Every buffer and list is kept between
// frames, so a frame in the steady state allocates nothing.
class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(bool shadows, std::string& error);
    bool shadows() const { return shadows_; }
    // Turns the sun's shadow on (making its map when first needed) or off.
    void set_shadows(bool on);
    const Sunlight& sun() const { return sun_; }

    // Placement, GPU mesh and bounds of every renderer of the frame, once for all cameras.
    void Prepare(const SceneWalk& walk, MeshCache& meshes);
    // The sun's depth map around what `focus` looks at (no focus: no shadow this frame).
    void RenderShadows(const Camera* focus, FrameStats& stats);
    // One camera into the bound target of `width` x `height` pixels: cleared to its
    // background colour, then its opaque meshes, its lines, its see-through meshes.
    void RenderCamera(const Camera& camera, const SceneWalk& walk, int width, int height, FrameStats& stats);

private:
    struct Prepared {
        const GpuMesh* mesh;
        Instance instance;
        Vector3 centre;
        float radius;
        int layer;
        bool casts;
    };
    void Submit(const std::vector<Batch>& batches, FrameStats& stats);
    void DrawLines(const Camera& camera, const SceneWalk& walk, const Mat4& viewProj, FrameStats& stats);
    void UploadInstances(const std::vector<Instance>& instances);
    bool MakeShadowMap(std::string& error);

    Sunlight sun_;
    bool shadows_ = true;
    bool shadowValid_ = false;
    ShaderProgram mesh_, depth_, line_;
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint lineVao_ = 0, lineVbo_ = 0;
    size_t lineCapacity_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    Mat4 lightViewProj_;

    std::vector<Prepared> prepared_;
    render::DrawBatches batches_;
    std::vector<RibbonVertex> lineVertices_;

    struct MeshUniforms {
        GLint viewProj, eye, viewDir, ortho, toSun, sunColor, sky, ground, shadows, shadowMap, lightViewProj,
            shadowTexel, normalOffset, fogColor, fog;
    } u_{};
    GLint depthViewProj_ = -1, lineViewProj_ = -1;
};

}  // namespace fh::render::gl
