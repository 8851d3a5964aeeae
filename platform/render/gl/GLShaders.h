#pragma once

// GLSL ES 3.00 sources of the renderer's programs (the same text runs on WebGL 2).
namespace Engine::GLShaders {

// Lit or flat meshes, one instance matrix per copy. Light and fog are worked out per
// vertex: the meshes are faceted, so a face's normal and with it its light is the same at
// every pixel, and the fog's distance changes little across a triangle; a pixel then only
// interpolates its colour (plus a texel and a shadow lookup where the material has them),
// which on a fill-bound GPU is most of the frame. Whether a material is lit and fogged are
// uniforms, so those never make programs of their own. Compiled in variants: the device
// puts "#version 300 es" and the defines TEXTURED, SHADOWS and DOUBLE_SIDED in front, so no
// pixel pays for a feature its material does not use (a software rasteriser would run
// both sides of a run-time branch). DOUBLE_SIDED lights back faces as front faces;
// SHADOW_TAPS (1 or 4) is the number of filtered shadow-map lookups.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uLit;
uniform float uFogged;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPos;
// Untextured: the finished colour (without the sun's shadowed part); textured: what the
// texel is multiplied by, vAdd what is added after.
out vec4 vColor;
#if DOUBLE_SIDED
out vec4 vBackColor;
#endif
#if TEXTURED
out vec2 vUv;
out vec3 vAdd;
#endif
#if SHADOWS
uniform mat4 uLightViewProj;
out vec4 vShadow;
// The sun's part, which the shadow lookup scales; w: n.l for the depth bias.
out vec4 vSun;
#if DOUBLE_SIDED
out vec4 vBackSun;
#endif
#endif

void Shade(vec3 n, vec3 albedo, float keep, vec3 add, out vec3 color, out vec4 sun) {
  float ndl = max(dot(n, -uLightDir), 0.0);
  vec3 ambient = mix(vec3(1.0), mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5), uLit);
  vec3 base = albedo * ambient * keep;
  vec3 direct = albedo * uLightColor * (ndl * uLit * keep);
#if SHADOWS
  color = base;
  sun = vec4(direct, ndl);
#else
  color = base + direct;
  sun = vec4(0.0);
#endif
#if !TEXTURED
  color += add;
#endif
}

void main() {
  vec4 world = aModel * vec4(aPos, 1.0);
  mat3 m = mat3(aModel);
  // For a rotation-and-scale matrix M = R S the normal matrix is R S^-1 = M S^-2.
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 n = normalize(m * (aNormal / max(s2, vec3(1e-12))));
  vec4 albedo = uColor * aColor;
  float fog = uFogged * clamp((distance(world.xyz, uCameraPos) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  float keep = 1.0 - fog;
  vec3 add = uEmission * keep + uFogColor * fog;
  vec3 color;
  vec4 sun;
  Shade(n, albedo.rgb, keep, add, color, sun);
  vColor = vec4(color, albedo.a);
#if SHADOWS
  vSun = sun;
#endif
#if DOUBLE_SIDED
  Shade(-n, albedo.rgb, keep, add, color, sun);
  vBackColor = vec4(color, albedo.a);
#if SHADOWS
  vBackSun = sun;
#endif
#endif
#if TEXTURED
  vUv = aUv;
  vAdd = add;
#endif
#if SHADOWS
  vShadow = uLightViewProj * world;
#endif
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec4 vColor;
#if DOUBLE_SIDED
in vec4 vBackColor;
#endif
out vec4 fragColor;
#if TEXTURED
in vec2 vUv;
in vec3 vAdd;
uniform sampler2D uTex;
#endif
#if SHADOWS
in vec4 vShadow;
in vec4 vSun;
#if DOUBLE_SIDED
in vec4 vBackSun;
#endif
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;

float Lightness(float ndl) {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Steeper surfaces need more bias against self-shadowing stripes.
  float bias = uShadowTexel * (1.5 + 3.0 * (1.0 - ndl));
#if SHADOW_TAPS == 1
  // One filtered lookup: the comparison blends the 2x2 texels around the point.
  return texture(uShadowMap, vec3(p.xy, p.z - bias));
#else
  float s = 0.0;
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z - bias));
  return s * 0.25;
#endif
}
#endif

void main() {
#if DOUBLE_SIDED
  vec4 c = gl_FrontFacing ? vColor : vBackColor;
#else
  vec4 c = vColor;
#endif
#if SHADOWS
#if DOUBLE_SIDED
  vec4 sun = gl_FrontFacing ? vSun : vBackSun;
#else
  vec4 sun = vSun;
#endif
  // Where the sun does not reach the face anyway its part is nought.
  c.rgb += sun.rgb * mix(1.0, Lightness(sun.w), uShadowStrength);
#endif
#if TEXTURED
  // Mesh uvs have v up: v = 0 is the image's bottom row.
  vec4 texel = texture(uTex, vec2(vUv.x, 1.0 - vUv.y));
  c = vec4(c.rgb * texel.rgb + vAdd, c.a * texel.a);
#endif
  fragColor = c;
}
)";

// Depth only, from the light.
inline constexpr const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (aModel * vec4(aPos, 1.0)); }
)";

inline constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Coloured, textured or distance-field quads: particles, world text, billboards, UI.
// Variants: MODE 0 plain colour, 1 texture, 2 distance field; FOG 0 or 1.
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
#if MODE > 0
out vec2 vUv;
#endif
#if FOG
out vec3 vWorld;
#endif
void main() {
#if MODE > 0
  vUv = aUv;
#endif
#if FOG
  vWorld = aPos;
#endif
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(
precision highp float;
in vec4 vColor;
out vec4 fragColor;
#if MODE > 0
in vec2 vUv;
uniform sampler2D uTex;
#endif
#if MODE == 2
uniform vec4 uOutlineColor;
uniform float uOutlineWidth;
#endif
#if FOG
in vec3 vWorld;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPos;
#endif
void main() {
  vec4 c = vColor;
#if MODE == 1
  c *= texture(uTex, vUv);
#elif MODE == 2
  float d = texture(uTex, vUv).a;
  float w = max(fwidth(d) * 0.7, 1e-3);
  float fill = smoothstep(0.5 - w, 0.5 + w, d);
  if (uOutlineWidth > 0.0) {
    float edge = 0.5 - 0.5 * uOutlineWidth;
    float shape = smoothstep(edge - w, edge + w, d);
    c = vec4(mix(uOutlineColor.rgb, c.rgb, fill), shape * mix(uOutlineColor.a, c.a, fill));
  } else {
    c.a *= fill;
  }
#endif
#if FOG
  float dist = distance(vWorld, uCameraPos);
  c.rgb = mix(c.rgb, uFogColor, clamp((dist - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0));
#endif
  fragColor = c;
}
)";

}  // namespace Engine::GLShaders
