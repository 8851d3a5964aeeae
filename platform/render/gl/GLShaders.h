#pragma once

// GLSL ES 3.00 sources of the renderer's programs (the same text runs on WebGL 2).
namespace Engine::GLShaders {

// Lit or flat meshes, one instance matrix per copy, with shadow map, ambient and fog.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec4 vShadow;
void main() {
  vec4 world = aModel * vec4(aPos, 1.0);
  mat3 m = mat3(aModel);
  // For a rotation-and-scale matrix M = R S the normal matrix is R S^-1 = M S^-2.
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(s2, vec3(1e-12)));
  vWorld = world.xyz;
  vColor = aColor;
  vUv = aUv;
  vShadow = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform int uTextured;
uniform sampler2D uTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPos;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
out vec4 fragColor;

float Lightness(vec3 n, float ndl) {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Steeper surfaces need more bias against self-shadowing stripes.
  float bias = uShadowTexel * (1.5 + 3.0 * (1.0 - ndl));
  float s = 0.0;
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z - bias));
  return s * 0.25;
}

void main() {
  vec4 albedo = uColor * vColor;
  // Mesh uvs have v up: v = 0 is the image's bottom row.
  if (uTextured == 1) albedo *= texture(uTex, vec2(vUv.x, 1.0 - vUv.y));
  vec3 rgb = albedo.rgb;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, -uLightDir), 0.0);
    float lit = 1.0;
    if (uShadows == 1 && ndl > 0.0) lit = mix(1.0, Lightness(n, ndl), uShadowStrength);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    rgb = albedo.rgb * (ambient + uLightColor * (ndl * lit));
  }
  rgb += uEmission;
  if (uFog == 1) {
    float d = distance(vWorld, uCameraPos);
    rgb = mix(rgb, uFogColor, clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0));
  }
  fragColor = vec4(rgb, albedo.a);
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
inline constexpr const char* kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform int uMode;
uniform sampler2D uTex;
uniform vec4 uOutlineColor;
uniform float uOutlineWidth;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uMode == 1) {
    c *= texture(uTex, vUv);
  } else if (uMode == 2) {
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
  }
  if (uFog == 1) {
    float dist = distance(vWorld, uCameraPos);
    c.rgb = mix(c.rgb, uFogColor, clamp((dist - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0));
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

// A full-screen triangle with a vertical gradient.
inline constexpr const char* kSkyVertex = R"(#version 300 es
out float vT;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vT = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 300 es
precision mediump float;
in float vT;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uBottom, uTop, clamp(vT, 0.0, 1.0)), 1.0); }
)";

}  // namespace Engine::GLShaders
