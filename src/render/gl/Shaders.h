#pragma once

// The front-end's GLSL programs (OpenGL 3.3 core).
namespace fh::render::gl::shaders {

// Meshes: per-instance placement (three matrix rows) and colour. The normal goes
// through the cofactors of the placement, right under any scale, and is flat per
// triangle since every corner of a triangle carries the same one.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vWorld;
flat out vec3 vNormal;
flat out vec4 vColor;
void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 w = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
    vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
    vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
    vNormal = cross(c1, c2) * aNormal.x + cross(c2, c0) * aNormal.y + cross(c0, c1) * aNormal.z;
    vWorld = w;
    vColor = iColor;
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// Sun and sky light, the sun's shadow (four filtered taps, fading out at the edge
// of the shadowed box) and distance fog into the camera's clear colour. Faces are
// lit from whichever side the camera sees, so no winding can turn one black.
inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
flat in vec3 vNormal;
flat in vec4 vColor;
uniform vec3 uEye;
uniform vec3 uViewDir;
uniform int uOrtho;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProj;
uniform float uShadowTexel;
uniform float uNormalOffset;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;

float Sunlight(vec3 n) {
    if (uShadows == 0) return 1.0;
    vec4 l = uLightViewProj * vec4(vWorld + n * uNormalOffset, 1.0);
    vec3 s = l.xyz * 0.5 + 0.5;
    vec2 edge = min(s.xy, 1.0 - s.xy);
    float inside = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    if (inside <= 0.0 || s.z >= 1.0) return 1.0;
    float d = uShadowTexel * 0.75;
    float lit = texture(uShadowMap, vec3(s.xy + vec2(-d, -d), s.z))
              + texture(uShadowMap, vec3(s.xy + vec2( d, -d), s.z))
              + texture(uShadowMap, vec3(s.xy + vec2(-d,  d), s.z))
              + texture(uShadowMap, vec3(s.xy + vec2( d,  d), s.z));
    return mix(1.0, lit * 0.25, inside);
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = uOrtho == 1 ? -uViewDir : uEye - vWorld;
    if (dot(n, toEye) < 0.0) n = -n;
    float sun = max(dot(n, uToSun), 0.0);
    if (sun > 0.0) sun *= Sunlight(n);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 c = vColor.rgb * (ambient + uSunColor * sun);
    if (uFog.y > uFog.x) c = mix(c, uFogColor, smoothstep(uFog.x, uFog.y, distance(uEye, vWorld)));
    fragColor = vec4(c, vColor.a);
}
)";

// The sun's depth map: the same placement, nothing but depth.
inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
uniform mat4 uViewProj;
void main() {
    vec4 p = vec4(aPos, 1.0);
    gl_Position = uViewProj * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
}
)";

inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Line ribbons: world positions with their colour, unlit so the route keeps its colour.
inline constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The UI: shapes by their distance to the outline (anti-aliased over one pixel),
// pictures of render textures, and glyphs whose atlas holds their coverage.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec3 aShape;
layout(location = 5) in float aMode;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec3 vShape;
flat out int vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vMode = int(aMode + 0.5);
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec3 vShape;
flat in int vMode;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    if (vMode == 1) {
        fragColor = texture(uTexture, vUv) * vColor;
        return;
    }
    if (vMode == 2) {
        fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
        return;
    }
    vec2 extent = max(vShape.xy, vec2(0.001));
    float r = vShape.z;
    float d;
    if (r < 0.0) {
        d = (length(vLocal / extent) - 1.0) * min(extent.x, extent.y);
    } else {
        vec2 q = abs(vLocal) - (extent - vec2(r));
        d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
    }
    fragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - d, 0.0, 1.0));
}
)";

}  // namespace fh::render::gl::shaders
