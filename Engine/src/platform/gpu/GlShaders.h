// The GLSL program that stands in for the fixed-function pipeline the game
// sets up: two texture stages (MODULATE, SELECTARG, ADD and friends over
// diffuse, current, texture and texture-factor arguments), the alpha test as
// a discard, pre-transformed and transformed vertices, and the device's depth
// range 0..1 mapped onto OpenGL's -1..1.
#pragma once

namespace Engine::platform::gpu
{

inline constexpr const char* kVertexShaderSource = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTex0;
layout(location = 3) in vec2 aTex1;
uniform mat4 uWvp;
uniform int uPretransformed;
uniform vec2 uViewport;
out vec4 vColor;
out vec2 vTex0;
out vec2 vTex1;
void main()
{
    if (uPretransformed != 0) {
        gl_Position = vec4(aPosition.x / uViewport.x * 2.0 - 1.0, 1.0 - aPosition.y / uViewport.y * 2.0,
                           aPosition.z * 2.0 - 1.0, 1.0);
    } else {
        vec4 p = uWvp * vec4(aPosition.xyz, 1.0);
        p.z = p.z * 2.0 - p.w;
        gl_Position = p;
    }
    // Vertex colours arrive as the bytes blue, green, red, alpha.
    vColor = aColor.bgra;
    vTex0 = aTex0;
    vTex1 = aTex1;
}
)";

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

// The same for the usual case, vertex colour times the stage 0 texture in
// both colour and alpha with stage 1 off, without the general stage code.
inline constexpr const char* kModulateFragmentShaderSource = R"(#version 330 core
in vec4 vColor;
in vec2 vTex0;
uniform sampler2D uTex0;
uniform int uAlphaFunc;
uniform float uAlphaRef;
out vec4 fragColor;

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
    vec4 current = vColor * texture(uTex0, vTex0);
    if (uAlphaFunc != 8 && !passes(uAlphaFunc, floor(current.a * 255.0 + 0.5), uAlphaRef))
        discard;
    fragColor = current;
}
)";

} // namespace Engine::platform::gpu
