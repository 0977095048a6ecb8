#pragma once
// The renderer's GLSL, written once for both contexts (ShaderProgram.h adds the prelude that
// maps ATTRIBUTE, VARYING, TEX and FRAG_COLOR to GLSL 3.30 core or 1.20).
//
// Lit surfaces: material colour (times its texture) × (ambient + one directional light + up to
// MAX_LIGHTS point and spot lights, Lambert diffuse), then fog by the distance to the camera with
// the formulas of EnvironmentSettings::Visibility. Point and spot lights fade as
// (1 − d / range)² and spots cut off outside half their cone angle. Surfaces are lit on the side
// that faces the camera, since the renderer draws both sides of every triangle.
// A material whose "_Glow" is above 0 shines by itself: unlit, unfogged and added onto what is
// behind it (muzzle flashes, sparks of light).
// Unlit: vertex colour × texture (particles, lines, UI, Dear ImGui).
namespace qm::engine::shaders {

inline constexpr int MAX_LIGHTS = 8;

inline constexpr const char* LIT_VERTEX = R"(
ATTRIBUTE vec3 aPosition;
ATTRIBUTE vec3 aNormal;
ATTRIBUTE vec2 aUv;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;  // scale xy, offset zw
VARYING vec3 vWorld;
VARYING vec3 vNormal;
VARYING vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = (uNormalMatrix * vec4(aNormal, 0.0)).xyz;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* LIT_FRAGMENT = R"(
VARYING vec3 vWorld;
VARYING vec3 vNormal;
VARYING vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;  // the way the light travels
uniform vec3 uSunColor;      // colour times intensity; black without a directional light
uniform int uLightCount;
uniform vec3 uLightPosition[8];
uniform vec3 uLightColor[8];
uniform float uLightRange[8];
uniform vec3 uSpotDirection[8];
uniform float uSpotCos[8];  // cosine of half the cone; -2 for point lights
uniform vec3 uCameraPosition;
uniform float uGlow;  // 1: the surface shines by itself (no lighting, no fog)
uniform vec4 uFog;  // mode (-1 off, 0 linear, 1 exponential, 2 squared), density, start, end
uniform vec3 uFogColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 toCamera = uCameraPosition - vWorld;
  if (dot(n, toCamera) < 0.0) n = -n;
  vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0);
  for (int i = 0; i < 8; ++i) {
    if (i >= uLightCount) break;
    vec3 toLight = uLightPosition[i] - vWorld;
    float d = length(toLight);
    vec3 l = toLight / max(d, 1e-4);
    float fade = clamp(1.0 - d / max(uLightRange[i], 1e-4), 0.0, 1.0);
    fade *= fade;
    if (dot(-l, uSpotDirection[i]) < uSpotCos[i]) fade = 0.0;
    light += uLightColor[i] * max(dot(n, l), 0.0) * fade;
  }
  vec4 base = uColor * TEX(uTexture, vUv);
  vec3 rgb = base.rgb * mix(light, vec3(1.0), uGlow);
  if (uFog.x >= 0.0 && uGlow < 0.5) {
    float d = length(toCamera);
    float visible = 1.0;
    if (uFog.x < 0.5) {
      visible = uFog.w <= uFog.z ? (d < uFog.z ? 1.0 : 0.0)
                                 : clamp((uFog.w - d) / (uFog.w - uFog.z), 0.0, 1.0);
    } else if (uFog.x < 1.5) {
      visible = exp(-uFog.y * d);
    } else {
      float x = uFog.y * d;
      visible = exp(-x * x);
    }
    rgb = mix(uFogColor, rgb, visible);
  }
  FRAG_COLOR = vec4(rgb, base.a);
}
)";

inline constexpr const char* UNLIT_VERTEX = R"(
ATTRIBUTE vec3 aPosition;
ATTRIBUTE vec2 aUv;
ATTRIBUTE vec4 aColor;
uniform mat4 uViewProjection;
VARYING vec2 vUv;
VARYING vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* UNLIT_FRAGMENT = R"(
VARYING vec2 vUv;
VARYING vec4 vColor;
uniform sampler2D uTexture;
void main() {
  FRAG_COLOR = vColor * TEX(uTexture, vUv);
}
)";

}  // namespace qm::engine::shaders
