/*
 * Draws the collected scene with instancing: a sun shadow pass, then each camera's opaque meshes,
 * lines and transparent meshes. Init comes first; each frame, Prepare turns the walk's renderers
 * into world-space instances, RenderShadows fills the depth map, and RenderCamera culls the same
 * prepared list for its view. The passes share batches_ and the instance buffer, so one must be
 * submitted before the next refills them. prepared_ points into the MeshCache, which must not be
 * swept or cleared until the last camera is drawn. RenderCamera draws into whatever framebuffer is
 * bound, and RenderShadows leaves its own bound, so the caller binds the target in between.
 */
#include "render/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Renderer.h"
#include "render/Frustum.h"
#include "render/SceneWalk.h"
#include "render/gl/Shaders.h"

namespace fh::render::gl {

namespace {

// Distance fog of perspective views, as parts of the far plane (and never nearer
// than this many metres), so the world's edge fades into the sky.
constexpr float kFogStart = 0.22f, kFogEnd = 0.62f, kFogMinStart = 120.0f;
constexpr float kOpaqueEnough = 0.9f;     // a material this opaque casts a shadow
constexpr float kShadowFocusAhead = 0.7f;  // of the shadowed box's half size

// With a buffer bound to GL_ARRAY_BUFFER, the pointer argument is a byte offset into it. The call
// records that buffer in the bound vertex array, so both have to be bound beforehand.
void SetAttrib(GLuint index, GLint size, GLsizei stride, size_t offset) {
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

Vector3 Forward(const Camera& c) { return c.transform() ? c.transform()->forward() : Vector3::forward(); }
Vector3 Eye(const Camera& c) { return c.transform() ? c.transform()->position() : Vector3{}; }

}  // namespace

SceneRenderer::~SceneRenderer() {
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (lineVbo_) glDeleteBuffers(1, &lineVbo_);
    if (lineVao_) glDeleteVertexArrays(1, &lineVao_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
}

bool SceneRenderer::Init(bool shadows, std::string& error) {
    shadows_ = shadows;
    if (!mesh_.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error) ||
        !depth_.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment, error) ||
        !line_.Build("line", shaders::kLineVertex, shaders::kLineFragment, error))
        return false;
    GLuint p = mesh_.id();
    // Filled by position, so this order must match the order in which the fields of u_ are
    // declared. A uniform the shader does not use yields -1, which glUniform calls ignore.
    u_ = {glGetUniformLocation(p, "uViewProj"),     glGetUniformLocation(p, "uEye"),
          glGetUniformLocation(p, "uViewDir"),      glGetUniformLocation(p, "uOrtho"),
          glGetUniformLocation(p, "uToSun"),        glGetUniformLocation(p, "uSunColor"),
          glGetUniformLocation(p, "uSkyAmbient"),   glGetUniformLocation(p, "uGroundAmbient"),
          glGetUniformLocation(p, "uShadows"),      glGetUniformLocation(p, "uShadowMap"),
          glGetUniformLocation(p, "uLightViewProj"), glGetUniformLocation(p, "uShadowTexel"),
          glGetUniformLocation(p, "uNormalOffset"), glGetUniformLocation(p, "uFogColor"),
          glGetUniformLocation(p, "uFog")};
    depthViewProj_ = depth_.Uniform("uViewProj");
    lineViewProj_ = line_.Uniform("uViewProj");

    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    // The line vertex array is set up once: its attributes keep pointing at lineVbo_ when
    // DrawLines gives that buffer a new store.
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    SetAttrib(0, 3, sizeof(RibbonVertex), offsetof(RibbonVertex, x));
    SetAttrib(1, 4, sizeof(RibbonVertex), offsetof(RibbonVertex, r));
    glBindVertexArray(0);
    return !shadows_ || MakeShadowMap(error);
}

void SceneRenderer::set_shadows(bool on) {
    std::string ignored;
    shadows_ = on;
    if (on && !shadowTex_) MakeShadowMap(ignored);
}

bool SceneRenderer::MakeShadowMap(std::string& error) {
    const int size = sun_.shadowMapSize;
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a shadow sampler return the result of a comparison instead of a depth: lit where the
    // reference is at or nearer than the stored value. Linear filtering then blends neighbouring
    // results, which softens the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // There is no colour attachment, and OpenGL 3.3 can count a framebuffer as incomplete if its
    // draw or read buffer names a missing one.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        // Shadows are a nicety: without a depth target the world is drawn without them.
        error.clear();
        shadows_ = false;
    }
    return true;
}

void SceneRenderer::Prepare(const SceneWalk& walk, MeshCache& meshes) {
    prepared_.clear();
    for (const Renderer* r : walk.renderers()) {
        const GpuMesh* gpu = meshes.Get(r->mesh());
        const Transform* t = r->transform();
        // Get returns null for a mesh without vertices, so nothing empty reaches the batches.
        if (!gpu || !t) continue;
        Mat4 world = Mat4::World(*t);
        Vector3 centre = world.TransformPoint(gpu->bounds.centre);
        // The largest axis scale keeps the sphere around a stretched object: radius 2 under scales
        // 1, 3, 1 becomes 6. That can be too large, which only costs a needless draw.
        float radius = gpu->bounds.radius * world.MaxAxisScale();
        // A NaN or infinite transform would make the culling and distance comparisons meaningless,
        // so the object is left out of every pass.
        if (!centre.IsFinite() || !std::isfinite(radius)) continue;
        // See-through things (target volumes, glass) let the sun through.
        Color c = r->color();
        prepared_.push_back({gpu, Instance::Of(world, c), centre, radius, r->gameObject()->layer(),
                             r->castShadows() && c.a >= kOpaqueEnough});
    }
}

void SceneRenderer::UploadInstances(const std::vector<Instance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    size_t bytes = instances.size() * sizeof(Instance);
    // A fresh store each time (the driver keeps the last one for draws in flight).
    instanceCapacity_ = std::max(instanceCapacity_, bytes);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

void SceneRenderer::Submit(const std::vector<Batch>& batches, FrameStats& stats) {
    for (const Batch& b : batches) {
        const auto* mesh = static_cast<const GpuMesh*>(b.mesh);
        glBindVertexArray(mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // OpenGL 3.3 has no base-instance draw, so the four instance attributes are pointed at the
        // batch's first instance instead. Attributes 0 and 1 keep the mesh's own buffer, because a
        // vertex array remembers a buffer for each attribute.
        size_t base = static_cast<size_t>(b.first) * sizeof(Instance);
        SetAttrib(2, 4, sizeof(Instance), base + offsetof(Instance, row0));
        SetAttrib(3, 4, sizeof(Instance), base + offsetof(Instance, row1));
        SetAttrib(4, 4, sizeof(Instance), base + offsetof(Instance, row2));
        SetAttrib(5, 4, sizeof(Instance), base + offsetof(Instance, color));
        glDrawArraysInstanced(GL_TRIANGLES, 0, mesh->vertexCount, static_cast<GLsizei>(b.count));
        stats.drawCalls += 1;
        stats.instances += static_cast<int>(b.count);
        // Three corners make a triangle: 36 corners drawn 10 times count as 12 * 10 = 120.
        stats.triangles += static_cast<int64_t>(mesh->vertexCount / 3) * b.count;
    }
}

void SceneRenderer::RenderShadows(const Camera* focus, FrameStats& stats) {
    // Cleared before the early return, so that a frame without a shadow pass does not use the
    // previous frame's map.
    shadowValid_ = false;
    if (!shadows_ || !focus || focus->orthographic()) return;
    const float half = sun_.shadowHalfSize;
    // The box is centred ahead of the camera, as ground behind it is seldom in view: with a half
    // size of 50 the centre lies 35 in front of the eye.
    Vector3 centre = Eye(*focus) + Forward(*focus) * (half * kShadowFocusAhead);
    // The box moves in whole texels across the light, so the shadows' edges stay
    // still while the camera glides.
    Vector3 f = (-sun_.toSun).normalized();
    // LookRotation needs a second direction that is not parallel to the first. Within about 8
    // degrees of vertical, where |f.y| reaches 0.99, world up is too close to the light's
    // direction, so world forward takes its place.
    Quaternion look = Quaternion::LookRotation(f, std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::forward());
    Vector3 right = look * Vector3::right(), up = look * Vector3::up();
    float texel = 2.0f * half / static_cast<float>(sun_.shadowMapSize);
    // With a half size of 50 and a 2000 texel map, a texel covers 0.05, and a coordinate of 1.23
    // becomes floor(24.6) * 0.05 = 1.2. Depth along the light is not rounded, because moving that
    // way does not shift the texels sideways.
    float x = std::floor(Vector3::Dot(centre, right) / texel) * texel;
    float y = std::floor(Vector3::Dot(centre, up) / texel) * texel;
    float z = Vector3::Dot(centre, f);
    centre = right * x + up * y + f * z;
    lightViewProj_ = LightViewProjection(centre, half, sun_.shadowDepth, f);

    Frustum box(lightViewProj_);
    // Both distances are given as 0, since a depth-only pass comes out the same in any order.
    batches_.Clear();
    for (const Prepared& p : prepared_)
        if (p.casts && box.Intersects(p.centre, p.radius)) batches_.Add(p.mesh, p.instance, 0, 0);
    batches_.Build();

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, sun_.shadowMapSize, sun_.shadowMapSize);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the sun, more on steep faces, so that lit surfaces do not
    // shadow themselves through rounding.
    glPolygonOffset(1.5f, 3.0f);
    depth_.Use();
    glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, lightViewProj_.data());
    UploadInstances(batches_.instances());
    Submit(batches_.opaque(), stats);
    // Both lists are drawn, because casting asks only for an alpha of 0.9 and not for full
    // opacity.
    Submit(batches_.transparent(), stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowValid_ = true;
}

void SceneRenderer::RenderCamera(const Camera& camera, const SceneWalk& walk, int width, int height,
                                 FrameStats& stats) {
    stats.cameras += 1;
    Color bg = camera.backgroundColor();
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask, so writing has to be on or the old depth would stay.
    glDepthMask(GL_TRUE);
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Mat4 viewProj = ProjectionMatrix(camera) * ViewMatrix(camera);
    const Frustum frustum(viewProj);
    const Vector3 eye = Eye(camera), forward = Forward(camera);
    batches_.Clear();
    for (const Prepared& p : prepared_) {
        const float distance = Vector3::Distance(p.centre, eye);
        // An object 100 away with radius 30 counts as 70 away; with the eye inside its sphere the
        // result is held at 0.
        const float nearest = std::max(0.0f, distance - p.radius);
        // Layer distances count to the nearest side of the object, so a large one
        // whose middle is far still shows where it comes close.
        if (!camera.Draws(p.layer, nearest)) continue;
        if (!frustum.Intersects(p.centre, p.radius)) continue;
        batches_.Add(p.mesh, p.instance, distance, nearest);
    }
    batches_.Build();

    const bool ortho = camera.orthographic();
    const float far = camera.farClipPlane();
    // A far plane of 1000 gives fog from 220 to 620; at 300 the start would be 66, so the 120
    // minimum applies and the fog runs from 120 to 186.
    const float fogStart = std::max(kFogMinStart, far * kFogStart), fogEnd = far * kFogEnd;
    mesh_.Use();
    glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, viewProj.data());
    glUniform3f(u_.eye, eye.x, eye.y, eye.z);
    glUniform3f(u_.viewDir, forward.x, forward.y, forward.z);
    glUniform1i(u_.ortho, ortho ? 1 : 0);
    glUniform3f(u_.toSun, sun_.toSun.x, sun_.toSun.y, sun_.toSun.z);
    glUniform3f(u_.sunColor, sun_.color.x, sun_.color.y, sun_.color.z);
    glUniform3f(u_.sky, sun_.skyAmbient.x, sun_.skyAmbient.y, sun_.skyAmbient.z);
    glUniform3f(u_.ground, sun_.groundAmbient.x, sun_.groundAmbient.y, sun_.groundAmbient.z);
    // The shadow map is fitted around a perspective camera, so orthographic views are drawn
    // without it, and without fog below.
    const bool shadowed = shadowValid_ && !ortho;
    glUniform1i(u_.shadows, shadowed ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowed ? shadowTex_ : 0);
    glUniform1i(u_.shadowMap, 0);
    glUniformMatrix4fv(u_.lightViewProj, 1, GL_FALSE, lightViewProj_.data());
    glUniform1f(u_.shadowTexel, 1.0f / static_cast<float>(sun_.shadowMapSize));
    // The width of one shadow texel in world units, whereas uShadowTexel above is the same step in
    // texture coordinates.
    glUniform1f(u_.normalOffset, 2.0f * sun_.shadowHalfSize / static_cast<float>(sun_.shadowMapSize));
    glUniform3f(u_.fogColor, bg.r, bg.g, bg.b);
    glUniform2f(u_.fog, ortho ? 0.0f : fogStart, ortho ? 0.0f : fogEnd);

    UploadInstances(batches_.instances());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Opaque meshes go first and fill the depth buffer, so the lines and transparent meshes that
    // follow are hidden where the world stands in front of them.
    Submit(batches_.opaque(), stats);

    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75. This matters when the
    // picture is later shown as a texture.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawLines(camera, walk, viewProj, stats);
    if (!batches_.transparent().empty()) {
        // DrawLines may have left the line program in use. The mesh uniforms set earlier belong to
        // their program and are still in place.
        mesh_.Use();
        // Transparent meshes are tested against depth but do not write it, so one cannot cut away
        // another drawn after it.
        glDepthMask(GL_FALSE);
        Submit(batches_.transparent(), stats);
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void SceneRenderer::DrawLines(const Camera& camera, const SceneWalk& walk, const Mat4& viewProj, FrameStats& stats) {
    // Ribbons are rebuilt for each camera, because their shape depends on the view passed to
    // AppendRibbon. Layers are checked with distance 0, so a line's real distance plays no part.
    lineVertices_.clear();
    RibbonView view{Eye(camera), Forward(camera), camera.orthographic()};
    // Every outline first, then every line over them: where two lines cross, both
    // stay whole.
    for (const LineRenderer* l : walk.lines())
        if (camera.Draws(l->gameObject()->layer(), 0))
            AppendRibbon(*l, view, LineStyle::kOutlineWidth, LineStyle::kOutlineShade, true, lineVertices_);
    // Marks where the outlines end: vertices before it are outlines and the rest are the lines
    // themselves, so one upload serves both draws.
    const size_t outlineCount = lineVertices_.size();
    for (const LineRenderer* l : walk.lines())
        if (camera.Draws(l->gameObject()->layer(), 0)) AppendRibbon(*l, view, 1.0f, 1.0f, false, lineVertices_);
    if (lineVertices_.empty()) return;

    line_.Use();
    glUniformMatrix4fv(lineViewProj_, 1, GL_FALSE, viewProj.data());
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    size_t bytes = lineVertices_.size() * sizeof(RibbonVertex);
    lineCapacity_ = std::max(lineCapacity_, bytes);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), lineVertices_.data());
    // The ribbons lie on the road: they read the depth of the world but leave it alone.
    glDepthMask(GL_FALSE);
    auto draw = [&](size_t first, size_t count) {
        if (!count) return;
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
        stats.drawCalls += 1;
        stats.triangles += static_cast<int64_t>(count / 3);
    };
    draw(0, outlineCount);
    draw(outlineCount, lineVertices_.size() - outlineCount);
    // Put back because later passes expect depth writes to be on.
    glDepthMask(GL_TRUE);
}

}  // namespace fh::render::gl
