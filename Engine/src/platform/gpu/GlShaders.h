// The GLSL program that stands in for the fixed-function pipeline the game
// sets up: two texture stages (MODULATE, SELECTARG, ADD and friends over
// diffuse, current, texture and texture-factor arguments), the alpha test as
// a discard, pre-transformed and transformed vertices, the device's lights and
// material (per vertex, without specular, which the game never enables),
// indexed vertex blending over 256 world matrices, and the device's depth
// range 0..1 mapped onto OpenGL's -1..1. Translated vertex shaders share the
// fragment stage.
#pragma once

namespace Engine::platform::gpu
{

inline constexpr const char* kVertexShaderSource = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTex0;
layout(location = 3) in vec2 aTex1;
layout(location = 4) in vec3 aNormal;
layout(location = 5) in vec4 aWeights;
layout(location = 6) in vec4 aIndices;
// The world matrices (world matrix 0 is the world) and, for normals, the
// inverse transpose of each one's upper 3 x 3.
layout(std140) uniform uWorldBlock { mat4 uWorld[256]; };
layout(std140) uniform uNormalBlock { mat4 uNormal[256]; };
uniform mat4 uViewProjection;
uniform int uPretransformed;
uniform vec2 uViewport;
// Matrices blended per vertex (0: the world matrix alone), and whether the
// vertex names them by index.
uniform int uBlendCount;
uniform int uIndexed;
uniform int uLighting;
// The vertex's own colour is the diffuse colour when it has one.
uniform int uVertexDiffuse;
uniform vec4 uAmbient;
uniform vec4 uMaterialDiffuse;
uniform vec4 uMaterialAmbient;
uniform vec4 uMaterialEmissive;
uniform int uLightCount;
// Per light: colours; position with the type in w; direction; attenuation
// (constant, linear, quadratic, range); spot (cosine of half the inner and of
// half the outer cone, falloff).
uniform vec4 uLightDiffuse[8];
uniform vec4 uLightAmbient[8];
uniform vec4 uLightPosition[8];
uniform vec4 uLightDirection[8];
uniform vec4 uLightAttenuation[8];
uniform vec4 uLightSpot[8];
out vec4 vColor;
out vec2 vTex0;
out vec2 vTex1;

vec3 safeNormalize(vec3 v)
{
    float l = length(v);
    return l > 0.0 ? v / l : vec3(0.0);
}

vec4 lit(vec3 position, vec3 normal, vec4 diffuseSource)
{
    vec3 ambient = uAmbient.rgb;
    vec3 diffuse = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        int type = int(uLightPosition[i].w);
        vec3 toLight;
        float scale = 1.0;
        if (type == 3) {
            toLight = -safeNormalize(uLightDirection[i].xyz);
        } else {
            vec3 d = uLightPosition[i].xyz - position;
            float distance = length(d);
            if (distance > uLightAttenuation[i].w)
                continue;
            toLight = safeNormalize(d);
            float k = uLightAttenuation[i].x + uLightAttenuation[i].y * distance +
                      uLightAttenuation[i].z * distance * distance;
            scale = k > 0.0 ? 1.0 / k : 1.0;
            if (type == 2) {
                float rho = dot(safeNormalize(uLightDirection[i].xyz), -toLight);
                if (rho <= uLightSpot[i].y)
                    scale = 0.0;
                else if (rho <= uLightSpot[i].x)
                    scale *= pow((rho - uLightSpot[i].y) / (uLightSpot[i].x - uLightSpot[i].y),
                                 uLightSpot[i].z);
            }
        }
        ambient += scale * uLightAmbient[i].rgb;
        diffuse += scale * uLightDiffuse[i].rgb * max(dot(normal, toLight), 0.0);
    }
    vec3 rgb = uMaterialEmissive.rgb + uMaterialAmbient.rgb * ambient + diffuseSource.rgb * diffuse;
    return clamp(vec4(rgb, diffuseSource.a), 0.0, 1.0);
}

void main()
{
    // Vertex colours arrive as the bytes blue, green, red, alpha.
    vec4 color = aColor.bgra;
    if (uPretransformed != 0) {
        gl_Position = vec4(aPosition.x / uViewport.x * 2.0 - 1.0, 1.0 - aPosition.y / uViewport.y * 2.0,
                           aPosition.z * 2.0 - 1.0, 1.0);
    } else {
        vec4 position = vec4(aPosition.xyz, 1.0);
        vec4 world = uWorld[0] * position;
        vec3 normal = mat3(uNormal[0]) * aNormal;
        if (uBlendCount > 0) {
            world = vec4(0.0);
            normal = vec3(0.0);
            // The last matrix takes what the given weights leave.
            float remaining = 1.0;
            for (int k = 0; k < uBlendCount; ++k) {
                float w = k + 1 < uBlendCount ? aWeights[k] : remaining;
                remaining -= w;
                int m = uIndexed != 0 ? int(aIndices[k] + 0.5) : k;
                world += w * (uWorld[m] * position);
                normal += w * (mat3(uNormal[m]) * aNormal);
            }
        }
        vec4 p = uViewProjection * world;
        p.z = p.z * 2.0 - p.w;
        gl_Position = p;
        if (uLighting != 0)
            color = lit(world.xyz, safeNormalize(normal), uVertexDiffuse != 0 ? color : uMaterialDiffuse);
    }
    vColor = color;
    vTex0 = aTex0;
    vTex1 = aTex1;
}
)";

// Each argument code picks its input with its low four bits: 0 is diffuse, 2 is the texture, 3 is
// uFactor and any other value is the current colour. Bit 16 complements the input and bit 32
// spreads its alpha over all four channels. Operation 1 in a stage's colour ends the chain, so
// stage 1 runs only after a running stage 0. Operation 1 in an alpha keeps the current alpha. An
// unknown operation multiplies. The alpha test is skipped when uAlphaFunc is 8, and function 1
// discards every fragment. For example, an alpha of 0.5 becomes level 128 before it is compared
// with uAlphaRef.
inline constexpr const char* kFragmentShaderSource = R"(#version 330 core
in vec4 vColor;
in vec2 vTex0;
in vec2 vTex1;
uniform sampler2D uTex0;
uniform sampler2D uTex1;
// Per stage: operation, first argument, second argument.
uniform ivec3 uColor0;
uniform ivec3 uAlpha0;
uniform ivec3 uColor1;
uniform ivec3 uAlpha1;
uniform vec4 uFactor;
uniform int uAlphaFunc;
uniform float uAlphaRef;
out vec4 fragColor;

vec4 argument(int a, vec4 diffuse, vec4 current, vec4 tex)
{
    int select = a & 15;
    vec4 v = current;
    if (select == 0) v = diffuse;
    else if (select == 2) v = tex;
    else if (select == 3) v = uFactor;
    if ((a & 16) != 0) v = vec4(1.0) - v;
    if ((a & 32) != 0) v = vec4(v.a);
    return v;
}

vec4 combine(int op, vec4 a1, vec4 a2)
{
    if (op == 2) return a1;
    if (op == 3) return a2;
    if (op == 4) return a1 * a2;
    if (op == 5) return clamp(a1 * a2 * 2.0, 0.0, 1.0);
    if (op == 6) return clamp(a1 * a2 * 4.0, 0.0, 1.0);
    if (op == 7) return clamp(a1 + a2, 0.0, 1.0);
    if (op == 8) return clamp(a1 + a2 - 0.5, 0.0, 1.0);
    if (op == 10) return clamp(a1 - a2, 0.0, 1.0);
    return a1 * a2;
}

vec4 stage(ivec3 c, ivec3 a, vec4 diffuse, vec4 current, vec4 tex)
{
    vec3 rgb = combine(c.x, argument(c.y, diffuse, current, tex), argument(c.z, diffuse, current, tex)).rgb;
    float alpha = current.a;
    if (a.x != 1)
        alpha = combine(a.x, argument(a.y, diffuse, current, tex), argument(a.z, diffuse, current, tex)).a;
    return vec4(rgb, alpha);
}

bool passes(int func, float value, float ref)
{
    if (func == 1) return false;
    if (func == 2) return value < ref;
    if (func == 3) return value == ref;
    if (func == 4) return value <= ref;
    if (func == 5) return value > ref;
    if (func == 6) return value != ref;
    if (func == 7) return value >= ref;
    return true;
}

void main()
{
    vec4 current = vColor;
    if (uColor0.x != 1) {
        current = stage(uColor0, uAlpha0, vColor, current, texture(uTex0, vTex0));
        if (uColor1.x != 1)
            current = stage(uColor1, uAlpha1, vColor, current, texture(uTex1, vTex1));
    }
    // The alpha test compares whole 8-bit levels, as the reference is one.
    if (uAlphaFunc != 8 && !passes(uAlphaFunc, floor(current.a * 255.0 + 0.5), uAlphaRef))
        discard;
    fragColor = current;
}
)";

} // namespace Engine::platform::gpu
