/*
 * GLSL text held as string constants, to be joined and compiled at run time. The lit shaders and
 * the sky's vertex shader carry no version line and call functions they don't define, so a version
 * line and then lookCommon have to come ahead of them; the rest start with their own version line
 * and compile alone. Lit and sky colours are computed linear and leave finish() already encoded,
 * so a second sRGB conversion on the target would brighten them twice. The smoothing pass works on
 * a drawn picture, and its uTexel must be one over that texture's size, because it divides vUv by
 * it to find the texel.
 */
#pragma once
// GLSL sources of the GL backend (used only by GlRenderer.cpp). Lighting works in linear light;
// every lit or sky pixel leaves through one tone curve and the sRGB gamma, so the sky, the fog
// and the surfaces that fade into it meet without a seam.

namespace engine::shaders {

// The tone curve, the sky and the fog, shared by the lit surfaces and the sky behind them.
inline constexpr const char* lookCommon = R"(
uniform vec3 uEye;
uniform vec3 uSkyTop, uSkyHorizon; // linear; the fog fades to the horizon's colour
uniform vec4 uFog;                 // density per metre, clear metres, height falloff, base height
uniform float uExposure;

// The sRGB curve from three square roots, within a few thousandths all the way down to the
// dark ends of saturated colours, whose saturation a looser fit lifting the dark channel would
// take away; a software renderer pays for a pow() per channel per pixel.
vec3 encode(vec3 c) {
    vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
    return 0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3;
}

vec3 finish(vec3 c) {
    // A filmic shoulder on the brightest channel, the colour scaled with it: hue and saturation
    // stay as lit, so orange paint in the sun stays orange instead of bleaching towards yellow
    // and white as a curve per channel does. Below the knee light passes as it is; above it the
    // shoulder rolls off towards white without reaching it, so white paint keeps its shape.
    c = max(c * uExposure, vec3(0.0));
    float peak = max(c.r, max(c.g, c.b));
    const float knee = 0.62;
    float over = max(peak - knee, 0.0);
    c *= (min(peak, knee) + over / (1.0 + over * (1.0 / (1.0 - knee)))) / max(peak, 1e-5);
    return encode(c);
}

// The sRGB curve back to linear light, as a cubic that stays within a few tenths of a per cent.
vec3 decode(vec3 c) { return c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878); }

vec3 skyColour(vec3 dir) {
    return mix(uSkyHorizon, uSkyTop, sqrt(clamp(dir.y, 0.0, 1.0)));
}

// Thinner with height, so the tops of far hills and towers stand out of the haze. It changes
// slowly enough for a vertex to work out and its pixels to share.
float fogThinning(vec3 world) { return exp2(-max(world.y - uFog.w, 0.0) * uFog.z); }

// The share of a point's colour the haze takes. The distance is a pixel's own: a road slab is
// one face the length of the level, and its corners' distances say nothing of its middle.
float fogAmount(vec3 world, float thinning) {
    return 1.0 - exp2(-max(length(world - uEye) - uFog.y, 0.0) * uFog.x * thinning);
}
)";

inline constexpr const char* litVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aOcclusion;
uniform mat4 uModel, uViewProj, uLightViewProj, uNearViewProj;
uniform mat3 uNormalMat;
uniform vec2 uNormalOffset; // the whole reach's map, the near map
out vec3 vNormal;
out vec2 vUv;
out vec3 vLightPos;
out vec3 vNearPos;
out vec3 vWorld;
out float vOcclusion;
out float vFog;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vFog = fogThinning(world.xyz);
    vNormal = uNormalMat * aNormal;
    vUv = aUv;
    vWorld = world.xyz;
    vOcclusion = aOcclusion;
    // Looking the shadow up a little off the surface keeps a face from shadowing itself; by a
    // texel and a half of each map, so the finer map keeps its shadows close to their casters.
    // Both boxes are orthographic: no divide by w.
    vec3 n = normalize(vNormal);
    vLightPos = (uLightViewProj * vec4(world.xyz + n * uNormalOffset.x, 1.0)).xyz * 0.5 + 0.5;
    vNearPos = (uNearViewProj * vec4(world.xyz + n * uNormalOffset.y, 1.0)).xyz * 0.5 + 0.5;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* litFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vLightPos;
in vec3 vNearPos;
in vec3 vWorld;
in float vOcclusion;
in float vFog;
uniform vec4 uColor; // linear
uniform sampler2D uTex;
uniform sampler2DShadow uShadow; // the whole reach's map, then the near one to its right
uniform int uShadowCascades;
uniform vec3 uLightDir, uLightColor;
uniform vec3 uSkyFill, uGroundFill, uRim; // the light from above, from below, and round the edges
uniform vec3 uRimDir;                     // towards the rim light
uniform int uShadowMode;   // 0 none, else shadowed (hard or soft is the sampler's filter)
uniform float uShadowStrength;
uniform vec2 uShadowTexel; // a texel of one map, and the share of the texture's width a map takes
uniform int uUnlit;
uniform int uTextured;
uniform vec2 uSurface; // roughness, metallic
// The two tyres nearest the camera (the rider's bike): centre and radius (0: none), and the
// stretch of each axis that makes the tyre's narrow width along its axle count as its radius.
uniform vec4 uWheel[2];
uniform vec3 uWheelStretch[2];
out vec4 fragColor;

// The share of the light a tyre hides from a point near it: about the sky a ball the tyre's
// size would cover seen from there (its radius over the distance, turned to the face), all of
// it where the tyre meets the ground, little a wheel's width away. It holds in any light, so a tyre stands on the road wherever the sun throws its shadow.
// Two wheels written out, not a loop: a software renderer pays for a loop on every pixel.
float hiddenBy(vec4 wheel, vec3 stretch, vec3 n) {
    vec3 d = (wheel.xyz - vWorld) * stretch;
    return clamp(wheel.w * dot(n, d) / max(dot(d, d), 1e-4), 0.0, 1.0);
}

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
    vec4 base = uColor;
    if (uTextured == 1) {
        vec4 t = texture(uTex, vUv);
        base *= vec4(decode(t.rgb), t.a);
    }
    if (uUnlit == 1) {
        // Glows and markers keep the very colour they were given.
        fragColor = vec4(encode(base.rgb), base.a);
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uEye - vWorld);
    vec3 l = -uLightDir;
    float nl = max(dot(n, l), 0.0);
    float sun = nl * (nl > 0.0 ? mix(1.0, sunlight(), uShadowStrength) : 1.0);
    float rough = uSurface.x, metal = uSurface.y;
    float ao = vOcclusion;
    vec3 f0 = mix(vec3(0.04), base.rgb, metal);
    float nv = max(dot(n, v), 0.0);
    vec3 hemi = mix(uGroundFill, uSkyFill, n.y * 0.5 + 0.5);
    vec3 colour = base.rgb * (1.0 - metal) * (hemi * ao + uLightColor * sun);

    float e2 = (1.0 - nv) * (1.0 - nv);
    float edge = e2 * e2 * (1.0 - nv);
#ifndef PLAIN
    // Blinn-Phong with its lobe normalised, so a rough surface spreads the same light wider
    // rather than losing it.
    vec3 h = normalize(l + v);
    // Below 0.3 the lobe would shrink to a single sparkling pixel.
    float a = max(rough, 0.3);
    a *= a;
    float shininess = clamp(2.0 / max(a * a, 1e-4) - 2.0, 1.0, 4096.0);
    float lobe = (shininess + 8.0) * 0.125 * pow(max(dot(n, h), 0.0), shininess);
    float hv = 1.0 - max(dot(h, v), 0.0), hv2 = hv * hv;
    vec3 fh = f0 + (1.0 - f0) * (hv2 * hv2 * hv);
    colour += fh * lobe * uLightColor * sun;

    // What the surface mirrors: the sky, blurred towards the plain fill as it roughens.
    vec3 r = reflect(-v, n);
    vec3 env = mix(r.y >= 0.0 ? skyColour(r) : uGroundFill, hemi, rough);
    // Seen edge on, a smooth surface turns into a mirror; a rough one (asphalt, grass) hardly.
    float smoothness = (1.0 - rough) * (1.0 - rough);
    // A metal is a mirror all over. Paint's clear coat mirrors the sky only towards its very
    // outline: even its few per cent face on would lay a pale film over the colour, and the
    // paint has to stay the most saturated thing in the picture.
    vec3 fv = metal * (f0 + (max(vec3(smoothness), f0) - f0) * edge) + (1.0 - metal) * (smoothness * 0.25 * edge * edge * edge);
    colour += env * fv * ao;
#else
    colour += hemi * f0 * (ao * metal);
#endif

    // A soft light from above and behind the subject, caught by smooth faces only: the tops and
    // the far edges of dark paint shine with it, so a black bike keeps its outline against a
    // dark floor or road, while rough ground and walls hardly take any.
    // Only dark paint needs it: bright paint outlines itself, and a rim would wash it out.
    float gloss = (1.0 - rough) * (1.0 - rough);
    float dark = 1.0 - smoothstep(0.02, 0.2, max(base.r, max(base.g, base.b)));
    colour += uRim * (max(dot(n, uRimDir), 0.0) * 1.5 * gloss + edge * 2.0 * gloss * (1.0 - abs(n.y))) * (ao * dark);

#ifdef CONTACT
    colour *= (1.0 - 0.8 * hiddenBy(uWheel[0], uWheelStretch[0], n)) * (1.0 - 0.8 * hiddenBy(uWheel[1], uWheelStretch[1], n));
#endif
    colour = mix(colour, uSkyHorizon, fogAmount(vWorld, vFog));
    fragColor = vec4(finish(colour), base.a);
}
)";

// The sky behind everything: a gradient, the sun, and below the horizon a ground that runs
// into the haze, so no surface ever hangs over open sky. All of it changes slowly across the
// screen, so the corners of a fine grid work it out and the pixels only blend; only the sun's
// disc, which has an edge, is a pixel's own.
inline constexpr const char* skyVertex = R"(
layout(location = 0) in vec3 aPos;
uniform vec3 uForward, uRight, uUp; // right and up scaled to the view's half extent at 1 m
uniform vec3 uSunDir, uSunColor;
uniform vec3 uGround;       // the ground's colour in the sun, linear
uniform float uGroundDepth; // metres below the eye
out vec3 vRay;
out vec3 vColour;
void main() {
    vRay = uForward + aPos.x * uRight + aPos.y * uUp;
    vec3 d = normalize(vRay);
    float s = max(dot(d, uSunDir), 0.0);
    // Near the sun s^k is close to 2^(k (s - 1) / ln 2): one exp2 a glow instead of a pow.
    vec3 sky = skyColour(d) + uSunColor * (exp2((s - 1.0) * 433.0) * 0.8 + exp2((s - 1.0) * 23.0) * 0.18);
    vec3 world = uEye + d * (uGroundDepth / max(-d.y, 1e-4));
    vec3 ground = mix(uGround, uSkyHorizon, fogAmount(world, fogThinning(world)));
    vColour = finish(d.y >= 0.0 ? sky : ground);
    gl_Position = vec4(aPos.xy, 1.0, 1.0);
}
)";

// The colour arriving from the vertex shader has already been through finish(), so the disc is
// added to encoded values and the sum is capped at 1. The ray is normalised again here because
// blending between corners changes its length, and the thresholds are cosines that hold only for
// unit vectors; uSunDir must be unit length too and points towards the sun, the opposite sense to
// uLightDir. The disc is full within about 0.02 radians of the centre and gone at about 0.03. The
// vertex shader puts the sky at depth 1.0, so against a buffer cleared to 1 a strict less-than
// test would reject it.
inline constexpr const char* skyFragment = R"(#version 330 core
in vec3 vRay;
in vec3 vColour;
uniform vec3 uSunDir;
out vec4 fragColor;
void main() {
    float disc = smoothstep(0.99955, 0.9998, dot(normalize(vRay), uSunDir));
    fragColor = vec4(min(vColour + vec3(disc), vec3(1.0)), 1.0);
}
)";

// Reads the position alone, at the same location 0 as litVertex, so a lit mesh's vertex array can
// be drawn with it unchanged. When it fills a shadow map, uMvp has to be the same light matrix
// times model matrix that the lit shader uses for its lookup, or shadows come away from their
// casters. The push along the normal is left to the lookup and is not applied here, so casters are
// stored at their true place.
inline constexpr const char* depthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); }
)";

// The body can be empty because the rasteriser supplies the depth by itself. Nothing is discarded
// and no texture is read, so a surface with transparent texels still writes its full outline. No
// colour output is declared either, so whatever a colour attachment would receive is undefined;
// draw with none attached or with colour writes masked.
inline constexpr const char* depthFragment = R"(#version 330 core
void main() {}
)";

// The attribute order differs from litVertex: location 1 is the texture coordinate here and the
// normal there, and location 2 is the colour here and the texture coordinate there, so a vertex
// array set up for one does not fit the other. The colour is blended between the corners, which
// gives gradients with no further work. The stages link by name and type, so vUv and vColor must
// be spelled alike in both; smoothFragment takes a vUv of the same kind and can leave vColor
// unread.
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

// The texture is sampled on every draw, with no switch to turn it off, so plain coloured shapes
// need a white texel bound: 1 in all four channels leaves vColor as it is. Alpha multiplies along
// with the colour, so a vertex alpha of 0.5 over a texel alpha of 0.5 gives 0.25. The colour is
// not scaled by that alpha, which suits blending by source alpha rather than premultiplied
// blending. No decode, exposure, tone curve or fog is applied, so colours reach the target as
// given and should already be in its encoding.
inline constexpr const char* flatFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";

// Edge smoothing after the scene is drawn: where the luma jumps, blend two taps along the
// edge's own direction. Seven taps a pixel, the four corners fetched without filtering: a
// software renderer affords that where it cannot afford four samples a pixel of multisampling.
inline constexpr const char* smoothFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
uniform vec2 uTexel;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 at = ivec2(vUv / uTexel);
    ivec2 top = textureSize(uTex, 0) - 1;
    vec3 m = texelFetch(uTex, at, 0).rgb;
    float lNW = luma(texelFetch(uTex, clamp(at + ivec2(-1, -1), ivec2(0), top), 0).rgb);
    float lNE = luma(texelFetch(uTex, clamp(at + ivec2(1, -1), ivec2(0), top), 0).rgb);
    float lSW = luma(texelFetch(uTex, clamp(at + ivec2(-1, 1), ivec2(0), top), 0).rgb);
    float lSE = luma(texelFetch(uTex, clamp(at + ivec2(1, 1), ivec2(0), top), 0).rgb);
    float lM = luma(m);
    float lo = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float hi = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -4.0, 4.0) * uTexel;
    vec3 along = 0.5 * (texture(uTex, vUv - dir * (1.0 / 6.0)).rgb + texture(uTex, vUv + dir * (1.0 / 6.0)).rgb);
    // Flat areas keep their own pixel: no blur where there is no edge.
    fragColor = vec4(hi - lo < max(0.04, hi * 0.12) ? m : along, 1.0);
}
)";

} // namespace engine::shaders
