// Compiling and linking the OpenGL device's programs (see GlProgram.h).
#include "platform/gpu/GlProgram.h"

namespace Engine::platform::gpu
{

// On success the caller owns the new shader returned in shader. On failure whyNot holds the driver
// log behind a fixed prefix, the shader is deleted and shader is left as 0, so a failed call
// leaves nothing to release.
bool compileGlShader(const sGl& gl, GLenum kind, const char* source, GLuint& shader,
                     std::string& whyNot)
{
    shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return true;
    // Zero-filled so the message stays terminated even when the driver writes no log; logs longer
    // than 1023 characters are cut.
    char log[1024] = {};
    gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    whyNot = std::string("shader compilation failed: ") + log;
    gl.DeleteShader(shader);
    shader = 0;
    return false;
}

// Builds a program from a vertex source compiled here and a fragment shader the caller compiled
// and still owns. The fragment shader is detached but not deleted, so one fragment shader can
// serve many programs. If the vertex shader fails to compile, out is left untouched.
bool linkGlProgram(const sGl& gl, const char* vertexSource, GLuint fragmentShader,
                   bool fixedFunction, sGlProgram& out, std::string& whyNot)
{
    GLuint vs = 0;
    if (!compileGlShader(gl, GL_VERTEX_SHADER, vertexSource, vs, whyNot))
        return false;
    out = sGlProgram();
    out.fixedFunction = fixedFunction;
    out.name = gl.CreateProgram();
    gl.AttachShader(out.name, vs);
    gl.AttachShader(out.name, fragmentShader);
    gl.LinkProgram(out.name);
    // Detaching and deleting right after linking is enough, because the linked program keeps its
    // own copy of the result.
    gl.DetachShader(out.name, vs);
    gl.DetachShader(out.name, fragmentShader);
    gl.DeleteShader(vs);
    GLint ok = 0;
    gl.GetProgramiv(out.name, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetProgramInfoLog(out.name, sizeof log, nullptr, log);
        whyNot = std::string("shader link failed: ") + log;
        gl.DeleteProgram(out.name);
        out.name = 0;
        return false;
    }
    // Uniforms the shader lacks, or that the driver drops as unused, come back as -1, and GL
    // ignores uniform calls at location -1, so optional uniforms need no checks.
    auto at = [&](const char* uniform) { return gl.GetUniformLocation(out.name, uniform); };
    out.tex0 = at("uTex0");
    out.tex1 = at("uTex1");
    out.color0 = at("uColor0");
    out.alpha0 = at("uAlpha0");
    out.color1 = at("uColor1");
    out.alpha1 = at("uAlpha1");
    out.factor = at("uFactor");
    out.alphaFunc = at("uAlphaFunc");
    out.alphaRef = at("uAlphaRef");
    if (fixedFunction) {
        out.viewProjection = at("uViewProjection");
        out.pretransformed = at("uPretransformed");
        out.viewport = at("uViewport");
        out.blendCount = at("uBlendCount");
        out.indexed = at("uIndexed");
        out.lighting = at("uLighting");
        out.vertexDiffuse = at("uVertexDiffuse");
        out.ambient = at("uAmbient");
        out.materialDiffuse = at("uMaterialDiffuse");
        out.materialAmbient = at("uMaterialAmbient");
        out.materialEmissive = at("uMaterialEmissive");
        out.lightCount = at("uLightCount");
        out.lightDiffuse = at("uLightDiffuse");
        out.lightAmbient = at("uLightAmbient");
        out.lightPosition = at("uLightPosition");
        out.lightDirection = at("uLightDirection");
        out.lightAttenuation = at("uLightAttenuation");
        out.lightSpot = at("uLightSpot");
        // The two matrix blocks sit at binding points 0 and 1 for every program.
        GLuint world = gl.GetUniformBlockIndex(out.name, "uWorldBlock");
        if (world != GL_INVALID_INDEX)
            gl.UniformBlockBinding(out.name, world, 0);
        GLuint normal = gl.GetUniformBlockIndex(out.name, "uNormalBlock");
        if (normal != GL_INVALID_INDEX)
            gl.UniformBlockBinding(out.name, normal, 1);
    } else {
        out.constants = at("c");
    }
    // Leaves this program bound and points uTex0 and uTex1 at texture units 0 and 1.
    gl.UseProgram(out.name);
    gl.Uniform1i(out.tex0, 0);
    gl.Uniform1i(out.tex1, 1);
    return true;
}

} // namespace Engine::platform::gpu
