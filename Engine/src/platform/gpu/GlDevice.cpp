// The OpenGL 3.3 core device. States are kept by the shared base; before each
// draw they are compared with what OpenGL was last told, so a state the game
// sets again and again costs nothing. Every draw streams its vertices (and
// indices) through one buffer pair; textures and buffers keep CPU copies for
// lock/unlock. A null texture samples a 1x1 white texture, so untextured draws
// show their vertex colour. Drawing goes into a back buffer of the presented
// size (GlBackBuffer.h), copied to the window at present.
#include "platform/PlatformLog.h"
#include "platform/gpu/DeviceBase.h"
#include "platform/gpu/GlBackBuffer.h"
#include "platform/gpu/GlFunctions.h"
#include "platform/gpu/GlShaders.h"
#include "platform/gpu/GlTranslate.h"

#include <SDL.h>

#include <cstring>

namespace Engine::platform::gpu
{

namespace
{

// Attribute slots of the program.
enum : GLuint { kAttrPosition = 0, kAttrColor = 1, kAttrTex0 = 2, kAttrTex1 = 3 };

struct sUniforms {
    GLint wvp = -1, pretransformed = -1, viewport = -1, tex0 = -1, tex1 = -1;
    GLint color0 = -1, alpha0 = -1, color1 = -1, alpha1 = -1, factor = -1, alphaFunc = -1,
          alphaRef = -1;
};

struct sProgram {
    GLuint name = 0;
    sUniforms uniforms;
};

// What OpenGL was last told; ~0u marks "unknown", so the first use always sends.
struct sApplied {
    int blendEnable = -1;
    GLenum blendSrc = 0, blendDst = 0, blendOp = 0;
    int depthTest = -1, depthWrite = -1;
    GLenum depthFunc = 0;
    int stencilTest = -1;
    GLenum stencilFunc = 0;
    GLint stencilRef = -1;
    GLuint stencilReadMask = 0, stencilWriteMask = 0;
    bool stencilMasksKnown = false;
    GLenum stencilFail = 0, stencilZFail = 0, stencilPass = 0;
    uint32_t colorMask = ~0u;
    uint32_t cull = ~0u;
    uint32_t fill = ~0u;
    GLuint textures[kStageCount] = {~0u, ~0u};
    uint32_t samplerState[kStageCount][4] = {{~0u, ~0u, ~0u, ~0u}, {~0u, ~0u, ~0u, ~0u}};
    float wvp[16] = {};
    bool wvpKnown = false;
    int pretransformed = -1;
    float viewport[2] = {-1.0f, -1.0f};
    GLint stageUniforms[4][3] = {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
    uint32_t factor = ~0u;
    bool factorKnown = false;
    GLint alphaFunc = -1;
    float alphaRef = -1.0f;
    uint32_t layoutFvf = ~0u;
    uint32_t layoutStride = ~0u;
    uint32_t layoutTexSets = ~0u;
};

class cGlDevice final : public cDeviceBase
{
  public:
    cGlDevice(SDL_Window* window, bool ownsWindow, const sPresentParameters& params)
        : cDeviceBase(params), m_window(window), m_ownsWindow(ownsWindow)
    {
    }

    ~cGlDevice() override
    {
        if (m_context != nullptr) {
            SDL_GL_MakeCurrent(m_window, m_context);
            if (m_functionsLoaded) {
                m_gl.DeleteTextures(1, &m_white);
                m_gl.DeleteSamplers(GLsizei(kStageCount), m_samplers);
                m_gl.DeleteBuffers(1, &m_vertexStream);
                m_gl.DeleteBuffers(1, &m_indexStream);
                m_gl.DeleteVertexArrays(1, &m_vao);
                m_gl.DeleteProgram(m_generalProgram.name);
                m_gl.DeleteProgram(m_modulateProgram.name);
                m_backBuffer.release();
            }
        }
        // Textures still alive keep their memory; their GL names die with the context.
        detachResources();
        if (m_context != nullptr)
            SDL_GL_DeleteContext(m_context);
        // The video subsystem stays up with the GL library loaded (see
        // createOffscreenGlDevice).
        if (m_ownsWindow)
            SDL_DestroyWindow(m_window);
    }

    bool initialise(std::string& whyNot)
    {
        m_context = SDL_GL_CreateContext(m_window);
        if (m_context == nullptr) {
            whyNot = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
            return false;
        }
        if (SDL_GL_MakeCurrent(m_window, m_context) != 0) {
            whyNot = std::string("cannot make the OpenGL context current: ") + SDL_GetError();
            return false;
        }
        const char* missing = nullptr;
        if (!loadGlFunctions(m_gl, missing)) {
            whyNot = std::string("OpenGL function missing: ") + missing;
            return false;
        }
        if (!m_backBuffer.initialise(m_gl, missing)) {
            whyNot = std::string("OpenGL function missing: ") + missing;
            return false;
        }
        m_functionsLoaded = true;
        if (!resizeBackBuffer(m_params, whyNot))
            return false;
        if (!buildProgram(kModulateFragmentShaderSource, m_modulateProgram, whyNot) ||
            !buildProgram(kFragmentShaderSource, m_generalProgram, whyNot))
            return false;
        m_modulateActive = false;

        m_gl.GenVertexArrays(1, &m_vao);
        m_gl.BindVertexArray(m_vao);
        m_gl.GenBuffers(1, &m_vertexStream);
        m_gl.GenBuffers(1, &m_indexStream);
        m_gl.BindBuffer(GL_ARRAY_BUFFER, m_vertexStream);
        m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexStream);
        m_gl.GenSamplers(GLsizei(kStageCount), m_samplers);
        for (GLuint unit = 0; unit < kStageCount; ++unit)
            m_gl.BindSampler(unit, m_samplers[unit]);
        m_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        m_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);

        const uint8_t white[4] = {255, 255, 255, 255};
        m_gl.GenTextures(1, &m_white);
        m_gl.BindTexture(GL_TEXTURE_2D, m_white);
        m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, white);
        m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        m_applied.textures[0] = ~0u;

        SDL_GL_SetSwapInterval(m_params.vsync ? 1 : 0);
        // Nothing shows a window of the offscreen driver, so the picture stays
        // in the back buffer, where screenshots read it. (Drawing into such a
        // window also leaves driver state that is only freed while the GL
        // library is loaded, which leak checkers report after shutdown.)
        const char* driver = SDL_GetCurrentVideoDriver();
        m_windowSeen = driver == nullptr || std::strcmp(driver, "offscreen") != 0;
        return true;
    }

    const char* backendName() const override { return "opengl"; }

    bool readBackBuffer(std::vector<uint8_t>& bgra, uint32_t& width, uint32_t& height) override
    {
        width = uint32_t(m_backBuffer.width());
        height = uint32_t(m_backBuffer.height());
        return width != 0 && height != 0 && m_backBuffer.read(bgra);
    }

  protected:
    void backendCreateTexture(cShadowTexture& texture) override
    {
        sGlPixelFormat pf = glPixelFormat(texture.format());
        m_gl.GenTextures(1, &texture.handle);
        bindForUpload(texture.handle);
        m_gl.TexImage2D(GL_TEXTURE_2D, 0, pf.internal, GLsizei(texture.width()),
                        GLsizei(texture.height()), 0, pf.format, pf.type, texture.pixels().data());
        m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        if (texture.format() == kFormatX8R8G8B8 || texture.format() == kFormatR5G6B5)
            m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    }

    void backendUploadTexture(cShadowTexture& texture) override
    {
        sGlPixelFormat pf = glPixelFormat(texture.format());
        bindForUpload(texture.handle);
        m_gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(texture.width()),
                           GLsizei(texture.height()), pf.format, pf.type, texture.pixels().data());
    }

    void backendDestroyTexture(cShadowTexture& texture) override
    {
        if (texture.handle == 0)
            return;
        for (auto& applied : m_applied.textures)
            if (applied == texture.handle)
                applied = ~0u;
        m_gl.DeleteTextures(1, &texture.handle);
        texture.handle = 0;
    }

    tResult backendDraw(const sDrawCall& call) override
    {
        applyState();
        setupVertices(call);
        GLenum mode = glPrimitive(call.type);
        if (call.indices != nullptr) {
            m_gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(call.elementCount) * 2,
                            call.indices, GL_STREAM_DRAW);
            m_gl.DrawElements(mode, GLsizei(call.elementCount), GL_UNSIGNED_SHORT, nullptr);
        } else {
            m_gl.DrawArrays(mode, 0, GLsizei(call.elementCount));
        }
        return m_gl.GetError() == GL_NO_ERROR ? kOk : kErrInvalidCall;
    }

    tResult backendClear(uint32_t flags, uint32_t color, float z, uint32_t stencil) override
    {
        // Clearing ignores the write masks the game set for drawing.
        GLbitfield mask = 0;
        if (flags & kClearTarget) {
            m_gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            m_applied.colorMask = ~0u;
            m_gl.ClearColor(float((color >> 16) & 0xFF) / 255.0f,
                            float((color >> 8) & 0xFF) / 255.0f, float(color & 0xFF) / 255.0f,
                            float(color >> 24) / 255.0f);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (flags & kClearZBuffer) {
            m_gl.DepthMask(GL_TRUE);
            m_applied.depthWrite = -1;
            m_gl.ClearDepth(double(z));
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if (flags & kClearStencil) {
            m_gl.StencilMask(0xFFFFFFFFu);
            m_applied.stencilMasksKnown = false;
            m_gl.ClearStencil(GLint(stencil));
            mask |= GL_STENCIL_BUFFER_BIT;
        }
        m_gl.Clear(mask);
        return kOk;
    }

    tResult backendPresent() override
    {
        if (!m_windowSeen)
            return kOk;
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(m_window, &w, &h);
        m_backBuffer.copyToWindow(w, h);
        SDL_GL_SwapWindow(m_window);
        return kOk;
    }

    tResult backendReset(const sPresentParameters& params) override
    {
        SDL_GL_SetSwapInterval(params.vsync ? 1 : 0);
        std::string whyNot;
        if (!resizeBackBuffer(params, whyNot)) {
            logError(whyNot);
            return kErrInvalidCall;
        }
        return kOk;
    }

  private:
    bool compile(GLenum kind, const char* source, GLuint& shader, std::string& whyNot)
    {
        shader = m_gl.CreateShader(kind);
        m_gl.ShaderSource(shader, 1, &source, nullptr);
        m_gl.CompileShader(shader);
        GLint ok = 0;
        m_gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (ok)
            return true;
        char log[1024] = {};
        m_gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        whyNot = std::string("shader compilation failed: ") + log;
        m_gl.DeleteShader(shader);
        return false;
    }

    // Leaves the program in use. A uniform the program lacks has location -1,
    // which OpenGL ignores, so one upload path serves both programs.
    bool buildProgram(const char* fragmentSource, sProgram& program, std::string& whyNot)
    {
        GLuint vs = 0, fs = 0;
        if (!compile(GL_VERTEX_SHADER, kVertexShaderSource, vs, whyNot))
            return false;
        if (!compile(GL_FRAGMENT_SHADER, fragmentSource, fs, whyNot)) {
            m_gl.DeleteShader(vs);
            return false;
        }
        const GLuint name = m_gl.CreateProgram();
        program.name = name;
        m_gl.AttachShader(name, vs);
        m_gl.AttachShader(name, fs);
        m_gl.LinkProgram(name);
        m_gl.DeleteShader(vs);
        m_gl.DeleteShader(fs);
        GLint ok = 0;
        m_gl.GetProgramiv(name, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            m_gl.GetProgramInfoLog(name, sizeof log, nullptr, log);
            whyNot = std::string("shader link failed: ") + log;
            return false;
        }
        m_gl.UseProgram(name);
        auto& u = program.uniforms;
        u.wvp = m_gl.GetUniformLocation(name, "uWvp");
        u.pretransformed = m_gl.GetUniformLocation(name, "uPretransformed");
        u.viewport = m_gl.GetUniformLocation(name, "uViewport");
        u.tex0 = m_gl.GetUniformLocation(name, "uTex0");
        u.tex1 = m_gl.GetUniformLocation(name, "uTex1");
        u.color0 = m_gl.GetUniformLocation(name, "uColor0");
        u.alpha0 = m_gl.GetUniformLocation(name, "uAlpha0");
        u.color1 = m_gl.GetUniformLocation(name, "uColor1");
        u.alpha1 = m_gl.GetUniformLocation(name, "uAlpha1");
        u.factor = m_gl.GetUniformLocation(name, "uFactor");
        u.alphaFunc = m_gl.GetUniformLocation(name, "uAlphaFunc");
        u.alphaRef = m_gl.GetUniformLocation(name, "uAlphaRef");
        m_gl.Uniform1i(u.tex0, 0);
        m_gl.Uniform1i(u.tex1, 1);
        m_uniforms = u;
        return true;
    }

    // Nearly every 2D draw is "vertex colour times texture" in both colour and
    // alpha with the second stage off. A software renderer runs every branch
    // of the general program for every pixel, so that case has a program of
    // its own: several times the fill rate on Mesa's llvmpipe.
    void chooseProgram()
    {
        const auto& ts = stageStates();
        auto modulates = [](uint32_t op, uint32_t arg1, uint32_t arg2) {
            return op == kTopModulate && ((arg1 == kTaDiffuse && arg2 == kTaTexture) ||
                                          (arg1 == kTaTexture && arg2 == kTaDiffuse));
        };
        const bool modulate =
            modulates(ts[0][kTssColorOp], ts[0][kTssColorArg1], ts[0][kTssColorArg2]) &&
            modulates(ts[0][kTssAlphaOp], ts[0][kTssAlphaArg1], ts[0][kTssAlphaArg2]) &&
            ts[1][kTssColorOp] == kTopDisable;
        if (modulate == m_modulateActive)
            return;
        m_modulateActive = modulate;
        const sProgram& program = modulate ? m_modulateProgram : m_generalProgram;
        m_gl.UseProgram(program.name);
        m_uniforms = program.uniforms;
        // The other program holds its own values: send everything again.
        auto& a = m_applied;
        for (auto& stage : a.stageUniforms)
            stage[0] = stage[1] = stage[2] = -1;
        a.factorKnown = false;
        a.alphaFunc = -1;
        a.alphaRef = -1.0f;
        a.wvpKnown = false;
        a.viewport[0] = a.viewport[1] = -1.0f;
        a.pretransformed = -1;
    }

    // The presented size, or the window's when the parameters leave it open.
    bool resizeBackBuffer(const sPresentParameters& params, std::string& whyNot)
    {
        int w = int(params.width), h = int(params.height);
        if (w == 0 || h == 0)
            SDL_GL_GetDrawableSize(m_window, &w, &h);
        return m_backBuffer.resize(w, h, whyNot);
    }

    void bindForUpload(GLuint name)
    {
        m_gl.ActiveTexture(GL_TEXTURE0);
        m_gl.BindTexture(GL_TEXTURE_2D, name);
        m_applied.textures[0] = name;
    }

    void toggle(GLenum cap, bool on, int& applied)
    {
        if (applied == int(on))
            return;
        applied = int(on);
        if (on)
            m_gl.Enable(cap);
        else
            m_gl.Disable(cap);
    }

    void applyState()
    {
        const auto& rs = renderStates();
        auto& a = m_applied;

        toggle(GL_BLEND, rs[kRsAlphaBlendEnable] != 0, a.blendEnable);
        sGlBlend blend = glBlendPair(rs[kRsSrcBlend], rs[kRsDestBlend]);
        if (blend.src != a.blendSrc || blend.dst != a.blendDst) {
            a.blendSrc = blend.src;
            a.blendDst = blend.dst;
            m_gl.BlendFunc(blend.src, blend.dst);
        }
        GLenum op = glBlendOperation(rs[kRsBlendOp]);
        if (op != a.blendOp) {
            a.blendOp = op;
            m_gl.BlendEquation(op);
        }

        toggle(GL_DEPTH_TEST, rs[kRsZEnable] != 0, a.depthTest);
        if (int(rs[kRsZWriteEnable] != 0) != a.depthWrite) {
            a.depthWrite = int(rs[kRsZWriteEnable] != 0);
            m_gl.DepthMask(a.depthWrite ? GL_TRUE : GL_FALSE);
        }
        GLenum depthFunc = glCompare(rs[kRsZFunc]);
        if (depthFunc != a.depthFunc) {
            a.depthFunc = depthFunc;
            m_gl.DepthFunc(depthFunc);
        }

        toggle(GL_STENCIL_TEST, rs[kRsStencilEnable] != 0, a.stencilTest);
        GLenum stencilFunc = glCompare(rs[kRsStencilFunc]);
        GLint stencilRef = GLint(rs[kRsStencilRef] & 0xFF);
        GLuint readMask = rs[kRsStencilMask];
        if (stencilFunc != a.stencilFunc || stencilRef != a.stencilRef ||
            readMask != a.stencilReadMask || !a.stencilMasksKnown) {
            a.stencilFunc = stencilFunc;
            a.stencilRef = stencilRef;
            a.stencilReadMask = readMask;
            m_gl.StencilFunc(stencilFunc, stencilRef, readMask);
        }
        GLuint writeMask = rs[kRsStencilWriteMask];
        if (writeMask != a.stencilWriteMask || !a.stencilMasksKnown) {
            a.stencilWriteMask = writeMask;
            m_gl.StencilMask(writeMask);
        }
        a.stencilMasksKnown = true;
        GLenum fail = glStencilOperation(rs[kRsStencilFail]);
        GLenum zfail = glStencilOperation(rs[kRsStencilZFail]);
        GLenum pass = glStencilOperation(rs[kRsStencilPass]);
        if (fail != a.stencilFail || zfail != a.stencilZFail || pass != a.stencilPass) {
            a.stencilFail = fail;
            a.stencilZFail = zfail;
            a.stencilPass = pass;
            m_gl.StencilOp(fail, zfail, pass);
        }

        uint32_t colorMask = rs[kRsColorWriteEnable] & kWriteAll;
        if (colorMask != a.colorMask) {
            a.colorMask = colorMask;
            m_gl.ColorMask((colorMask & kWriteRed) ? GL_TRUE : GL_FALSE,
                           (colorMask & kWriteGreen) ? GL_TRUE : GL_FALSE,
                           (colorMask & kWriteBlue) ? GL_TRUE : GL_FALSE,
                           (colorMask & kWriteAlpha) ? GL_TRUE : GL_FALSE);
        }

        // The game's screen has y growing downward, which mirrors the winding
        // OpenGL sees: a face the game calls clockwise is counter-clockwise here.
        uint32_t cull = rs[kRsCullMode];
        if (cull != a.cull) {
            a.cull = cull;
            if (cull == kCullCw || cull == kCullCcw) {
                m_gl.Enable(GL_CULL_FACE);
                m_gl.FrontFace(GL_CCW);
                m_gl.CullFace(cull == kCullCcw ? GL_BACK : GL_FRONT);
            } else {
                m_gl.Disable(GL_CULL_FACE);
            }
        }
        uint32_t fill = rs[kRsFillMode];
        if (fill != a.fill) {
            a.fill = fill;
            m_gl.PolygonMode(GL_FRONT_AND_BACK, fill == kFillWireframe ? GL_LINE
                                                : fill == kFillPoint   ? GL_POINT
                                                                       : GL_FILL);
        }

        applyStages();
        chooseProgram();
        applyUniforms();
    }

    void applyStages()
    {
        const auto& ts = stageStates();
        for (uint32_t stage = 0; stage < kStageCount; ++stage) {
            cShadowTexture* texture = boundTexture(stage);
            GLuint name = texture != nullptr && texture->handle != 0 ? texture->handle : m_white;
            if (name != m_applied.textures[stage]) {
                m_applied.textures[stage] = name;
                m_gl.ActiveTexture(GL_TEXTURE0 + stage);
                m_gl.BindTexture(GL_TEXTURE_2D, name);
            }
            const uint32_t wanted[4] = {ts[stage][kTssMagFilter], ts[stage][kTssMinFilter],
                                        ts[stage][kTssAddressU], ts[stage][kTssAddressV]};
            uint32_t* applied = m_applied.samplerState[stage];
            if (wanted[0] != applied[0]) {
                m_gl.SamplerParameteri(m_samplers[stage], GL_TEXTURE_MAG_FILTER,
                                       glFilter(wanted[0]));
                applied[0] = wanted[0];
            }
            if (wanted[1] != applied[1]) {
                m_gl.SamplerParameteri(m_samplers[stage], GL_TEXTURE_MIN_FILTER,
                                       glFilter(wanted[1]));
                applied[1] = wanted[1];
            }
            if (wanted[2] != applied[2]) {
                m_gl.SamplerParameteri(m_samplers[stage], GL_TEXTURE_WRAP_S, glAddress(wanted[2]));
                applied[2] = wanted[2];
            }
            if (wanted[3] != applied[3]) {
                m_gl.SamplerParameteri(m_samplers[stage], GL_TEXTURE_WRAP_T, glAddress(wanted[3]));
                applied[3] = wanted[3];
            }
        }
    }

    void setStageUniform(int slot, GLint location, uint32_t op, uint32_t arg1, uint32_t arg2)
    {
        GLint* applied = m_applied.stageUniforms[slot];
        if (applied[0] == GLint(op) && applied[1] == GLint(arg1) && applied[2] == GLint(arg2))
            return;
        applied[0] = GLint(op);
        applied[1] = GLint(arg1);
        applied[2] = GLint(arg2);
        m_gl.Uniform3i(location, applied[0], applied[1], applied[2]);
    }

    void applyUniforms()
    {
        const auto& rs = renderStates();
        const auto& ts = stageStates();
        auto& a = m_applied;
        const GLint colorLocations[2] = {m_uniforms.color0, m_uniforms.color1};
        const GLint alphaLocations[2] = {m_uniforms.alpha0, m_uniforms.alpha1};
        for (uint32_t stage = 0; stage < kStageCount; ++stage) {
            setStageUniform(int(stage * 2), colorLocations[stage], ts[stage][kTssColorOp],
                            ts[stage][kTssColorArg1], ts[stage][kTssColorArg2]);
            setStageUniform(int(stage * 2 + 1), alphaLocations[stage], ts[stage][kTssAlphaOp],
                            ts[stage][kTssAlphaArg1], ts[stage][kTssAlphaArg2]);
        }
        uint32_t factor = rs[kRsTextureFactor];
        if (!a.factorKnown || factor != a.factor) {
            a.factorKnown = true;
            a.factor = factor;
            m_gl.Uniform4f(m_uniforms.factor, float((factor >> 16) & 0xFF) / 255.0f,
                           float((factor >> 8) & 0xFF) / 255.0f, float(factor & 0xFF) / 255.0f,
                           float(factor >> 24) / 255.0f);
        }
        GLint alphaFunc = rs[kRsAlphaTestEnable] != 0 ? GLint(rs[kRsAlphaFunc]) : GLint(kCmpAlways);
        if (alphaFunc != a.alphaFunc) {
            a.alphaFunc = alphaFunc;
            m_gl.Uniform1i(m_uniforms.alphaFunc, alphaFunc);
        }
        float alphaRef = float(rs[kRsAlphaRef] & 0xFF);
        if (alphaRef != a.alphaRef) {
            a.alphaRef = alphaRef;
            m_gl.Uniform1f(m_uniforms.alphaRef, alphaRef);
        }
        float wvp[16];
        worldViewProjection(wvp);
        if (!a.wvpKnown || std::memcmp(wvp, a.wvp, sizeof wvp) != 0) {
            a.wvpKnown = true;
            std::memcpy(a.wvp, wvp, sizeof wvp);
            // Row-major rows for row vectors read as columns: the product
            // matrix * column vector then equals row vector * matrix.
            m_gl.UniformMatrix4fv(m_uniforms.wvp, 1, GL_FALSE, wvp);
        }
        float viewport[2] = {float(m_backBuffer.width()), float(m_backBuffer.height())};
        if (viewport[0] != a.viewport[0] || viewport[1] != a.viewport[1]) {
            a.viewport[0] = viewport[0];
            a.viewport[1] = viewport[1];
            m_gl.Uniform2f(m_uniforms.viewport, viewport[0], viewport[1]);
        }
    }

    void setupVertices(const sDrawCall& call)
    {
        m_gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(call.vertexBytes), call.vertices,
                        GL_STREAM_DRAW);
        uint32_t fvf = getVertexFormat();
        const auto& ts = stageStates();
        uint32_t texSets = (ts[0][kTssTexCoordIndex] & 7) | ((ts[1][kTssTexCoordIndex] & 7) << 4);
        auto& a = m_applied;
        if (fvf == a.layoutFvf && call.stride == a.layoutStride && texSets == a.layoutTexSets)
            return;
        a.layoutFvf = fvf;
        a.layoutStride = call.stride;
        a.layoutTexSets = texSets;
        sVertexLayout layout = vertexLayout(fvf);
        auto offset = [](int bytes) { return reinterpret_cast<const void*>(uintptr_t(bytes)); };
        GLsizei stride = GLsizei(call.stride);
        m_gl.EnableVertexAttribArray(kAttrPosition);
        m_gl.VertexAttribPointer(kAttrPosition,
                                 layout.positionComponents > 0 ? layout.positionComponents : 3,
                                 GL_FLOAT, GL_FALSE, stride, offset(layout.position));
        int pretransformed = layout.pretransformed ? 1 : 0;
        if (pretransformed != a.pretransformed) {
            a.pretransformed = pretransformed;
            m_gl.Uniform1i(m_uniforms.pretransformed, pretransformed);
        }
        if (layout.diffuse >= 0) {
            m_gl.EnableVertexAttribArray(kAttrColor);
            m_gl.VertexAttribPointer(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                     offset(layout.diffuse));
        } else {
            m_gl.DisableVertexAttribArray(kAttrColor);
            m_gl.VertexAttrib4f(kAttrColor, 1.0f, 1.0f, 1.0f, 1.0f);
        }
        const GLuint texAttributes[2] = {kAttrTex0, kAttrTex1};
        for (uint32_t stage = 0; stage < kStageCount; ++stage) {
            uint32_t set = ts[stage][kTssTexCoordIndex] & 7;
            int texOffset = set == 1 && layout.texCoord1 >= 0 ? layout.texCoord1 : layout.texCoord0;
            if (texOffset >= 0) {
                m_gl.EnableVertexAttribArray(texAttributes[stage]);
                m_gl.VertexAttribPointer(texAttributes[stage], 2, GL_FLOAT, GL_FALSE, stride,
                                         offset(texOffset));
            } else {
                m_gl.DisableVertexAttribArray(texAttributes[stage]);
                m_gl.VertexAttrib4f(texAttributes[stage], 0.0f, 0.0f, 0.0f, 1.0f);
            }
        }
    }

    SDL_Window* m_window;
    bool m_ownsWindow;
    SDL_GLContext m_context = nullptr;
    sGl m_gl;
    bool m_functionsLoaded = false;
    sProgram m_generalProgram;
    sProgram m_modulateProgram;
    bool m_modulateActive = false;
    // The uniform locations of the program in use.
    sUniforms m_uniforms;
    GLuint m_vao = 0;
    GLuint m_vertexStream = 0;
    GLuint m_indexStream = 0;
    GLuint m_samplers[kStageCount] = {};
    GLuint m_white = 0;
    cGlBackBuffer m_backBuffer;
    bool m_windowSeen = true;
    sApplied m_applied;
};

void setContextAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

} // namespace

std::unique_ptr<iDevice> createGlDevice(void* nativeWindow, const sPresentParameters& params,
                                        std::string& whyNot)
{
    if (nativeWindow == nullptr) {
        whyNot = "no window to draw into";
        return nullptr;
    }
    setContextAttributes();
    auto device =
        std::make_unique<cGlDevice>(static_cast<SDL_Window*>(nativeWindow), false, params);
    if (!device->initialise(whyNot))
        return nullptr;
    return device;
}

std::unique_ptr<iDevice> createOffscreenGlDevice(const sPresentParameters& params,
                                                 std::string& whyNot)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = std::string("no video driver: ") + SDL_GetError();
        return nullptr;
    }
    setContextAttributes();
    // The video subsystem and the GL library stay loaded once loaded: unloading
    // the library with the last window makes the driver drop allocations it
    // still refers to, which leak checkers then report, and reloading it for
    // the next window costs time.
    static const bool libraryLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)libraryLoaded;
    SDL_Window* window = SDL_CreateWindow(
        "zirudorave", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, int(params.width),
        int(params.height), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        whyNot = std::string("no OpenGL window on video driver '") +
                 (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?") +
                 "': " + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto device = std::make_unique<cGlDevice>(window, true, params);
    if (!device->initialise(whyNot))
        return nullptr;
    return device;
}

} // namespace Engine::platform::gpu
