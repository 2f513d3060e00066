/*
 * Three vertex and fragment pairs in GLSL 3.30 core: one shades surfaces with a directional light
 * and shadow maps, one lays down depth alone, one draws textured geometry tinted per vertex. In
 * the lit pair the vertex stage places each point in both shadow boxes and the fragment stage
 * chooses which to look up. Outputs and inputs of a pair are matched by name, and attribute
 * locations are fixed here, so a vertex layout must suit its pair: location 1 is a normal in the
 * lit pair but a texture coordinate in the flat one.
 */
#pragma once
// GLSL sources of the GL backend (used only by GlRenderer.cpp).

namespace engine::shaders {

// The final * 0.5 + 0.5 turns clip range -1..1 into texture range 0..1, so 0.5 becomes 0.75.
// vNormal goes out unnormalised, because interpolation would shorten it anyway and the fragment
// stage normalises again.
inline constexpr const char* litVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel, uViewProj, uLightViewProj, uNearViewProj;
uniform mat3 uNormalMat;
uniform vec2 uNormalOffset; // the whole reach's map, the near map
out vec3 vNormal;
out vec2 vUv;
out vec3 vLightPos;
out vec3 vNearPos;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vNormal = uNormalMat * aNormal;
    vUv = aUv;
    // Looking the shadow up a little off the surface keeps a face from shadowing itself; by a
    // texel and a half of each map, so the finer map keeps its shadows close to their casters.
    // Both boxes are orthographic: no divide by w.
    vec3 n = normalize(vNormal);
    vLightPos = (uLightViewProj * vec4(world.xyz + n * uNormalOffset.x, 1.0)).xyz * 0.5 + 0.5;
    vNearPos = (uNearViewProj * vec4(world.xyz + n * uNormalOffset.y, 1.0)).xyz * 0.5 + 0.5;
    gl_Position = uViewProj * world;
}
)";

// The fixed 0.5 offset expects each of two maps to take half the width: x 0.2 reads 0.1 in the
// whole map, 0.6 in the near one. Points outside both count as sunlit. With facing 0.5, full
// shadow and strength 0.8, lit is 0.2 and a tenth of uLightColor remains.
inline constexpr const char* litFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec3 vLightPos;
in vec3 vNearPos;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform sampler2DShadow uShadow; // the whole reach's map, then the near one to its right
uniform int uShadowCascades;
uniform vec3 uLightDir, uLightColor, uAmbient;
uniform int uShadowMode;   // 0 none, else shadowed (hard or soft is the sampler's filter)
uniform float uShadowStrength;
uniform vec2 uShadowTexel; // a texel of one map, and the share of the texture's width a map takes
uniform int uUnlit;
uniform int uTextured;
out vec4 fragColor;

float sunlight() {
    if (uShadowMode == 0) return 1.0;
    // The near map wherever it covers the point, the whole reach's map elsewhere; each only
    // where the filter's reach stays inside it, so no lookup strays into the other map.
    float m = uShadowTexel.x;
    vec3 p = vNearPos;
    float offset = 0.5;
    if (uShadowCascades < 2 || p.x < m || p.x > 1.0 - m || p.y < m || p.y > 1.0 - m || p.z > 1.0) {
        p = vLightPos;
        if (p.x < m || p.x > 1.0 - m || p.y < m || p.y > 1.0 - m || p.z > 1.0) return 1.0;
        offset = 0.0;
    }
    p.x = p.x * uShadowTexel.y + offset;
    p.z -= 0.0004;
    // One tap. Filtered, it compares the 2x2 nearest texels and blends the answers, so an edge
    // is a ramp a texel wide; the near map's texels are small enough on screen that this ramp
    // is the soft edge. More taps cost more than the near map's whole pass on a software
    // renderer, which shades every tap of every pixel whatever a branch says.
    return texture(uShadow, p);
}

void main() {
    vec4 base = uTextured == 1 ? uColor * texture(uTex, vUv) : uColor;
    if (uUnlit == 1) {
        fragColor = base;
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float facing = max(dot(n, -uLightDir), 0.0);
    float lit = facing > 0.0 ? mix(1.0, sunlight(), uShadowStrength) : 1.0;
    fragColor = vec4(base.rgb * (uAmbient + uLightColor * facing * lit), base.a);
}
)";

// uMvp must go straight from model space to clip space, since no other matrix is applied here.
inline constexpr const char* depthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); }
)";

// The body can stay empty: rasterisation supplies the depth, and no colour output is declared.
inline constexpr const char* depthFragment = R"(#version 330 core
void main() {}
)";

// Colour and texture coordinate pass through untouched; no normal is read, so light has no effect.
inline constexpr const char* flatVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// The texture is sampled unconditionally, so a plain coloured draw needs a white one bound: 1
// times vColor leaves the colour as it is.
inline constexpr const char* flatFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";

} // namespace engine::shaders
