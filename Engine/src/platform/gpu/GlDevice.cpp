// The OpenGL 3.3 core device. States are kept by the shared base; before each
// draw they are compared with what OpenGL was last told, so a state the game
// sets again and again costs nothing. Every draw streams its vertices (and
// indices) through one buffer pair; textures and buffers keep CPU copies for
// lock/unlock. A null texture samples a 1x1 white texture, so untextured draws
// show their vertex colour. Fixed-function draws run one program (lights,
// material and vertex blending included); each vertex shader is its own
// program, translated from its tokens, over the same fragment stage.
// Drawing goes into a back buffer of the presented size (GlBackBuffer.h),
// copied to the window at present.
#include "platform/PlatformLog.h"
#include "platform/gpu/DeviceBase.h"
#include "platform/gpu/GlBackBuffer.h"
#include "platform/gpu/GlFunctions.h"
#include "platform/gpu/GlProgram.h"
#include "platform/gpu/GlShaders.h"
#include "platform/gpu/GlTranslate.h"
#include "platform/gpu/ShaderTokens.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace Engine::platform::gpu
{

namespace
{

// Attribute slots of the fixed-function program; a vertex shader's input
// register n is slot n.
enum : GLuint {
    kAttrPosition = 0,
    kAttrColor = 1,
    kAttrTex0 = 2,
    kAttrTex1 = 3,
    kAttrNormal = 4,
    kAttrWeights = 5,
    kAttrIndices = 6,
};
// enableAttributes walks only this many slots, so mask bits above 15 are never sent.
constexpr GLuint kAttributeSlots = 16;

// What OpenGL was last told; ~0u marks "unknown", so the first use always sends.
struct sApplied {
    // Flags are ints: -1 never equals int(on), which is 0 or 1, so toggle always sends the first
    // time.
    int blendEnable = -1;
    GLenum blendSrc = 0, blendDst = 0, blendOp = 0;
    int depthTest = -1, depthWrite = -1;
    GLenum depthFunc = 0;
    int stencilTest = -1;
    GLenum stencilFunc = 0;
    // The reference is masked to 0..255 before comparing, so -1 always differs.
    GLint stencilRef = -1;
    GLuint stencilReadMask = 0, stencilWriteMask = 0;
    // backendClear sets StencilMask itself and clears this flag, so the next draw resends both
    // stencil masks.
    bool stencilMasksKnown = false;
    GLenum stencilFail = 0, stencilZFail = 0, stencilPass = 0;
    uint32_t colorMask = ~0u;
    uint32_t cull = ~0u;
    uint32_t fill = ~0u;
    GLuint textures[kStageCount] = {~0u, ~0u};
    uint32_t samplerState[kStageCount][4] = {{~0u, ~0u, ~0u, ~0u}, {~0u, ~0u, ~0u, ~0u}};
    GLuint program = ~0u;
    uint32_t layoutFvf = ~0u;
    uint32_t layoutStride = ~0u;
    uint32_t layoutTexSets = ~0u;
    uint32_t layoutShader = ~0u;
    // 0 matches a fresh vertex array, in which every attribute is disabled.
    uint32_t enabledAttributes = 0;
};

// The inverse transpose of the upper 3 x 3 of a row-major matrix, padded to
// 4 x 4: it turns normals as the matrix turns positions. A singular matrix
// keeps its own 3 x 3.
void normalMatrix(const float* m, float* out)
{
    // The upper 3 x 3, row by row, of the row-major 4 x 4 matrix.
    const float a = m[0], b = m[1], c = m[2];
    const float d = m[4], e = m[5], f = m[6];
    const float g = m[8], h = m[9], i = m[10];
    // The cofactors of the first row; expanding along that row gives the determinant.
    const float c00 = e * i - f * h, c01 = f * g - d * i, c02 = d * h - e * g;
    const float det = a * c00 + b * c01 + c * c02;
    std::memset(out, 0, 16 * sizeof(float));
    out[15] = 1.0f;
    // A singular or non-finite matrix, such as one scaling an axis by zero, keeps its own 3 x 3
    // instead of being divided by zero.
    if (det == 0.0f || !std::isfinite(det)) {
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                out[r * 4 + col] = m[r * 4 + col];
        return;
    }
    // The cofactor matrix over the determinant is the inverse transposed.
    const float cof[9] = {c00,           c01,           c02,           c * h - b * i, a * i - c * g,
                          b * g - a * h, b * f - c * e, c * d - a * f, a * e - b * d};
    // For a uniform scale of 2: c00 is 4 and det is 8, so each diagonal entry is 4 / 8 = 0.5.
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            out[r * 4 + col] = cof[r * 3 + col] / det;
}

void colorOf(uint32_t argb, float out[4])
{
    // Packed ARGB: red is bits 16 to 23. For example, 0x80FF0000 gives (1, 0, 0, about 0.502).
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    // Alpha is the top byte, so the shift alone isolates it.
    out[3] = float(argb >> 24) / 255.0f;
}

class cGlDevice final : public cDeviceBase
{
  public:
    // ownsWindow decides whether the destructor destroys the window. Only the offscreen factory
    // passes true.
    cGlDevice(SDL_Window* window, bool ownsWindow, const sPresentParameters& params)
        : cDeviceBase(params), m_window(window), m_ownsWindow(ownsWindow)
    {
    }

    ~cGlDevice() override
    {
        if (m_context != nullptr) {
            // Makes this context current, so the deletes below act on its objects.
            SDL_GL_MakeCurrent(m_window, m_context);
            // The GL function pointers are usable only once both loads succeeded. Names never
            // generated are still 0, which the GL delete calls ignore.
            if (m_functionsLoaded) {
                m_gl.DeleteTextures(1, &m_white);
                m_gl.DeleteSamplers(GLsizei(kStageCount), m_samplers);
                m_gl.DeleteBuffers(1, &m_vertexStream);
                m_gl.DeleteBuffers(1, &m_indexStream);
                m_gl.DeleteBuffers(2, m_matrixBlocks);
                m_gl.DeleteVertexArrays(1, &m_vao);
                for (auto& [handle, program] : m_shaderPrograms)
                    m_gl.DeleteProgram(program.name);
                m_gl.DeleteProgram(m_fixed.name);
                m_gl.DeleteShader(m_fragmentShader);
                m_backBuffer.release();
            }
        }
        m_shaderPrograms.clear();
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
        // Uses the attributes that setContextAttributes set before each call to this function.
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
        // Fetches the framebuffer entry points on top of the functions loaded into m_gl.
        if (!m_backBuffer.initialise(m_gl, missing)) {
            whyNot = std::string("OpenGL function missing: ") + missing;
            return false;
        }
        // Set here so the destructor deletes objects from this point on, even if a later step
        // fails.
        m_functionsLoaded = true;
        // Makes the back buffer and leaves it bound before any shader or buffer setup.
        if (!resizeBackBuffer(m_params, whyNot))
            return false;
        if (!compileGlShader(m_gl, GL_FRAGMENT_SHADER, kFragmentShaderSource, m_fragmentShader,
                             whyNot) ||
            !linkGlProgram(m_gl, kVertexShaderSource, m_fragmentShader, true, m_fixed, whyNot))
            return false;

        // One vertex array stays bound for the device's life; every attribute pointer set later is
        // stored in it.
        m_gl.GenVertexArrays(1, &m_vao);
        m_gl.BindVertexArray(m_vao);
        m_gl.GenBuffers(1, &m_vertexStream);
        m_gl.GenBuffers(1, &m_indexStream);
        m_gl.BindBuffer(GL_ARRAY_BUFFER, m_vertexStream);
        // Both stream buffers stay bound. The BufferData calls in backendDraw and setupVertices
        // rely on that, and uniform-buffer binds use a different target.
        m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexStream);
        // The world matrices and their normal matrices, 256 of each (16 KB,
        // the smallest block every OpenGL 3.3 must take).
        m_gl.GenBuffers(2, m_matrixBlocks);
        // Binding 0 holds the world matrices and binding 1 their normal matrices, 64 bytes each,
        // as uploadWorldMatrices fills them.
        for (GLuint binding = 0; binding < 2; ++binding) {
            m_gl.BindBuffer(GL_UNIFORM_BUFFER, m_matrixBlocks[binding]);
            m_gl.BufferData(GL_UNIFORM_BUFFER, GLsizeiptr(kWorldMatrixCount * 64), nullptr,
                            GL_DYNAMIC_DRAW);
            m_gl.BindBufferBase(GL_UNIFORM_BUFFER, binding, m_matrixBlocks[binding]);
        }
        // One sampler per stage, bound to that stage's unit for good, so filter and wrap states
        // are set on samplers rather than on textures.
        m_gl.GenSamplers(GLsizei(kStageCount), m_samplers);
        for (GLuint unit = 0; unit < kStageCount; ++unit)
            m_gl.BindSampler(unit, m_samplers[unit]);
        // Byte alignment lets rows of any width upload and read without padding, such as a 3-pixel
        // R5G6B5 row of 6 bytes.
        m_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        m_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);

        const uint8_t white[4] = {255, 255, 255, 255};
        m_gl.GenTextures(1, &m_white);
        m_gl.BindTexture(GL_TEXTURE_2D, m_white);
        m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, white);
        m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        // Making the white texture changed unit 0's binding, so that slot is forgotten and
        // applyStages binds again.
        m_applied.textures[0] = ~0u;
        // Linking the fixed program left it in use, so the recorded program is forgotten; the next
        // selectProgram calls UseProgram.
        m_applied.program = ~0u;

        SDL_GL_SetSwapInterval(m_params.vsync ? 1 : 0);
        // Nothing shows a window of the offscreen driver, so the picture stays
        // in the back buffer, where screenshots read it. (Drawing into such a
        // window also leaves driver state that is only freed while the GL
        // library is loaded, which leak checkers report after shutdown.)
        const char* driver = SDL_GetCurrentVideoDriver();
        // Only the "offscreen" driver clears this; an unknown driver name counts as a visible
        // window.
        m_windowSeen = driver == nullptr || std::strcmp(driver, "offscreen") != 0;
        return true;
    }

    const char* backendName() const override { return "opengl"; }

    bool readBackBuffer(std::vector<uint8_t>& bgra, uint32_t& width, uint32_t& height) override
    {
        // Width and height are set even when the read fails.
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
                        GLsizei(texture.height()), 0, pf.format, pf.type,
                        texture.defined() ? texture.pixels() : nullptr);
        // A single level with max level 0 is complete even with a mipmap minification filter.
        m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        // These formats have no alpha bits, so sampling reads alpha as 1.
        if (texture.format() == kFormatX8R8G8B8 || texture.format() == kFormatR5G6B5)
            m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    }

    void backendUploadTexture(cShadowTexture& texture) override
    {
        sGlPixelFormat pf = glPixelFormat(texture.format());
        bindForUpload(texture.handle);
        // Replaces the whole level from the shadow copy.
        m_gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(texture.width()),
                           GLsizei(texture.height()), pf.format, pf.type, texture.pixels());
    }

    void backendDestroyTexture(cShadowTexture& texture) override
    {
        if (texture.handle == 0)
            return;
        // GL may reuse a deleted name, so any stage holding it is forgotten; a new texture with
        // that name will then be bound again.
        for (auto& applied : m_applied.textures)
            if (applied == texture.handle)
                applied = ~0u;
        m_gl.DeleteTextures(1, &texture.handle);
        texture.handle = 0;
    }

    bool backendCreateVertexShader(sVertexShader& shader, std::string& whyNot) override
    {
        sGlProgram program;
        if (!linkGlProgram(m_gl, shader.glsl.c_str(), m_fragmentShader, false, program, whyNot))
            return false;
        // Linking leaves the new program in use.
        m_applied.program = program.name;
        shader.program = program.name;
        // Keyed by the shader's handle; selectProgram and backendDestroyVertexShader look programs
        // up by it.
        m_shaderPrograms[shader.handle] = program;
        return true;
    }

    void backendDestroyVertexShader(sVertexShader& shader) override
    {
        auto it = m_shaderPrograms.find(shader.handle);
        if (it == m_shaderPrograms.end())
            return;
        // Forgotten so a later program reusing the name gets UseProgram again.
        if (m_applied.program == it->second.name)
            m_applied.program = ~0u;
        // The attribute layout belonged to this shader, so the next draw sets the attribute
        // pointers again.
        if (m_applied.layoutShader == shader.handle)
            m_applied.layoutShader = ~0u;
        m_gl.DeleteProgram(it->second.name);
        m_shaderPrograms.erase(it);
    }

    tResult backendDraw(const sDrawCall& call) override
    {
        // The program is chosen first because applyState sends uniforms to the program in use.
        sGlProgram& program = selectProgram();
        sVertexLayout layout = vertexLayout(getVertexFormat());
        applyState(program, layout);
        setupVertices(call, program, layout);
        GLenum mode = glPrimitive(call.type);
        if (call.indices != nullptr) {
            // Indices are 16-bit, so 300 indices upload 600 bytes.
            m_gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(call.elementCount) * 2,
                            call.indices, GL_STREAM_DRAW);
            m_gl.DrawElements(mode, GLsizei(call.elementCount), GL_UNSIGNED_SHORT, nullptr);
        } else {
            m_gl.DrawArrays(mode, 0, GLsizei(call.elementCount));
        }
        // Any GL error raised since the last check fails the draw.
        return m_gl.GetError() == GL_NO_ERROR ? kOk : kErrInvalidCall;
    }

    tResult backendClear(uint32_t flags, uint32_t color, float z, uint32_t stencil) override
    {
        // Clearing ignores the write masks the game set for drawing.
        GLbitfield mask = 0;
        if (flags & kClearTarget) {
            // The colour mask is forced open and marked unknown, so the next draw resends the
            // game's mask. The depth and stencil masks below are handled the same way.
            m_gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            m_applied.colorMask = ~0u;
            float c[4];
            colorOf(color, c);
            // The window's buffer stays opaque, as the game's back buffer had
            // no alpha: destination alpha reads as 1 everywhere.
            m_gl.ClearColor(c[0], c[1], c[2], 1.0f);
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
        // With no flags the mask is 0, and the clear does nothing.
        m_gl.Clear(mask);
        return kOk;
    }

    tResult backendPresent() override
    {
        if (!m_windowSeen) {
            // No swap ends the frame here, and the driver keeps every command
            // of every frame queued until something flushes it: memory would
            // grow with each frame.
            m_gl.Flush();
            return kOk;
        }
        int w = 0, h = 0;
        // The drawable's pixel size can differ from the back buffer, for example when a window
        // manager refused a size; copyToWindow then scales.
        SDL_GL_GetDrawableSize(m_window, &w, &h);
        m_backBuffer.copyToWindow(w, h);
        SDL_GL_SwapWindow(m_window);
        return kOk;
    }

    tResult backendReset(const sPresentParameters& params) override
    {
        // The swap interval changes even if resizing then fails; the failure is only logged and
        // returned.
        SDL_GL_SetSwapInterval(params.vsync ? 1 : 0);
        std::string whyNot;
        if (!resizeBackBuffer(params, whyNot)) {
            logError(whyNot);
            return kErrInvalidCall;
        }
        return kOk;
    }

  private:
    // A size of zero takes the window's.
    bool resizeBackBuffer(const sPresentParameters& params, std::string& whyNot)
    {
        int w = int(params.width), h = int(params.height);
        // If either dimension is zero, both are replaced by the drawable size: 0 x 600 becomes the
        // window's full size.
        if (w == 0 || h == 0)
            SDL_GL_GetDrawableSize(m_window, &w, &h);
        return m_backBuffer.resize(w, h, whyNot);
    }

    void bindForUpload(GLuint name)
    {
        // Always uses unit 0 and records what it binds, so applyStages can tell whether stage 0
        // still holds its texture.
        m_gl.ActiveTexture(GL_TEXTURE0);
        m_gl.BindTexture(GL_TEXTURE_2D, name);
        m_applied.textures[0] = name;
    }

    void toggle(GLenum cap, bool on, int& applied)
    {
        // Sends Enable or Disable only when the flag changes.
        if (applied == int(on))
            return;
        applied = int(on);
        if (on)
            m_gl.Enable(cap);
        else
            m_gl.Disable(cap);
    }

    sGlProgram& selectProgram()
    {
        // Falls back to the fixed program when no shader is bound or the bound shader's handle has
        // no program in the map.
        sGlProgram* program = &m_fixed;
        if (const sVertexShader* shader = boundShader()) {
            auto it = m_shaderPrograms.find(shader->handle);
            if (it != m_shaderPrograms.end())
                program = &it->second;
        }
        if (program->name != m_applied.program) {
            m_applied.program = program->name;
            m_gl.UseProgram(program->name);
        }
        return *program;
    }

    void applyState(sGlProgram& program, const sVertexLayout& layout)
    {
        const auto& rs = renderStates();
        auto& a = m_applied;

        toggle(GL_BLEND, rs[kRsAlphaBlendEnable] != 0, a.blendEnable);
        // A source and destination value map to one GL pair, and both are compared so either
        // change resends.
        sGlBlend blend = glBlendPair(rs[kRsSrcBlend], rs[kRsDestBlend]);
        if (blend.src != a.blendSrc || blend.dst != a.blendDst) {
            a.blendSrc = blend.src;
            a.blendDst = blend.dst;
            // Colours blend as the game asks; alpha accumulates as coverage, so
            // an opaque buffer stays opaque under blended text and particles
            // (a plain BlendFunc would leave see-through pixels in the window).
            m_gl.BlendFuncSeparate(blend.src, blend.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        GLenum op = glBlendOperation(rs[kRsBlendOp]);
        if (op != a.blendOp) {
            a.blendOp = op;
            m_gl.BlendEquation(op);
        }

        toggle(GL_DEPTH_TEST, rs[kRsZEnable] != 0, a.depthTest);
        // The flag is stored as 0 or 1, and -1 (after a clear) always differs.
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
        // Masked to the 8 stencil bits the context asks for.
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
        // From here on, the recorded stencil masks match GL.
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

        // Only the four channel bits take part, so other bits in the state never cause a resend.
        uint32_t colorMask = rs[kRsColorWriteEnable] & kWriteAll;
        if (colorMask != a.colorMask) {
            a.colorMask = colorMask;
            m_gl.ColorMask((colorMask & kWriteRed) ? GL_TRUE : GL_FALSE,
                           (colorMask & kWriteGreen) ? GL_TRUE : GL_FALSE,
                           (colorMask & kWriteBlue) ? GL_TRUE : GL_FALSE,
                           (colorMask & kWriteAlpha) ? GL_TRUE : GL_FALSE);
        }

        // The game's winding is the one seen on the screen, and the frame
        // shows the game's top at the top: a face the game calls clockwise is
        // clockwise to OpenGL too (whose y grows upward, like the picture's).
        uint32_t cull = rs[kRsCullMode];
        if (cull != a.cull) {
            a.cull = cull;
            // With front faces counter-clockwise, kCullCw culls the back (clockwise) faces and
            // kCullCcw the front ones. Any other value turns culling off.
            if (cull == kCullCw || cull == kCullCcw) {
                m_gl.Enable(GL_CULL_FACE);
                m_gl.FrontFace(GL_CCW);
                m_gl.CullFace(cull == kCullCcw ? GL_FRONT : GL_BACK);
            } else {
                m_gl.Disable(GL_CULL_FACE);
            }
        }
        uint32_t fill = rs[kRsFillMode];
        if (fill != a.fill) {
            a.fill = fill;
            // Any value other than wireframe or point fills.
            m_gl.PolygonMode(GL_FRONT_AND_BACK, fill == kFillWireframe ? GL_LINE
                                                : fill == kFillPoint   ? GL_POINT
                                                                       : GL_FILL);
        }

        // Uniform caches live in each program, so after a program switch only what that program
        // has not yet seen is sent.
        applyStages();
        applyFragmentUniforms(program);
        if (program.fixedFunction)
            applyFixedVertexUniforms(program, layout);
        else
            applyShaderConstants(program);
    }

    void applyStages()
    {
        const auto& ts = stageStates();
        for (uint32_t stage = 0; stage < kStageCount; ++stage) {
            cShadowTexture* texture = boundTexture(stage);
            // A null texture, or one without a GL name, samples the white texture.
            GLuint name = texture != nullptr && texture->handle != 0 ? texture->handle : m_white;
            if (name != m_applied.textures[stage]) {
                m_applied.textures[stage] = name;
                m_gl.ActiveTexture(GL_TEXTURE0 + stage);
                m_gl.BindTexture(GL_TEXTURE_2D, name);
            }
            // Magnification, minification, U and V wrap, compared against the per-stage record
            // because the samplers are shared by every program.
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

    void setStageUniform(sGlProgram& program, int slot, GLint location, uint32_t op, uint32_t arg1,
                         uint32_t arg2)
    {
        // Colour uses slot stage * 2 and alpha uses stage * 2 + 1, so stage 1 alpha is slot 3.
        GLint* sent = program.stageUniforms[slot];
        if (sent[0] == GLint(op) && sent[1] == GLint(arg1) && sent[2] == GLint(arg2))
            return;
        sent[0] = GLint(op);
        sent[1] = GLint(arg1);
        sent[2] = GLint(arg2);
        m_gl.Uniform3i(location, sent[0], sent[1], sent[2]);
    }

    void applyFragmentUniforms(sGlProgram& p)
    {
        const auto& rs = renderStates();
        const auto& ts = stageStates();
        const GLint colorLocations[2] = {p.color0, p.color1};
        const GLint alphaLocations[2] = {p.alpha0, p.alpha1};
        for (uint32_t stage = 0; stage < kStageCount; ++stage) {
            setStageUniform(p, int(stage * 2), colorLocations[stage], ts[stage][kTssColorOp],
                            ts[stage][kTssColorArg1], ts[stage][kTssColorArg2]);
            setStageUniform(p, int(stage * 2 + 1), alphaLocations[stage], ts[stage][kTssAlphaOp],
                            ts[stage][kTssAlphaArg1], ts[stage][kTssAlphaArg2]);
        }
        uint32_t factor = rs[kRsTextureFactor];
        if (!p.factorKnown || factor != p.sentFactor) {
            p.factorKnown = true;
            p.sentFactor = factor;
            float c[4];
            colorOf(factor, c);
            m_gl.Uniform4f(p.factor, c[0], c[1], c[2], c[3]);
        }
        // With alpha testing off, kCmpAlways is sent so the shader's comparison always passes.
        GLint alphaFunc = rs[kRsAlphaTestEnable] != 0 ? GLint(rs[kRsAlphaFunc]) : GLint(kCmpAlways);
        if (alphaFunc != p.sentAlphaFunc) {
            p.sentAlphaFunc = alphaFunc;
            m_gl.Uniform1i(p.alphaFunc, alphaFunc);
        }
        // The reference is sent as a float from 0 to 255.
        float alphaRef = float(rs[kRsAlphaRef] & 0xFF);
        if (alphaRef != p.sentAlphaRef) {
            p.sentAlphaRef = alphaRef;
            m_gl.Uniform1f(p.alphaRef, alphaRef);
        }
    }

    void setInt(GLint location, int value, int& sent)
    {
        // Skips the GL call when the program already holds the value.
        if (value == sent)
            return;
        sent = value;
        m_gl.Uniform1i(location, value);
    }

    // How many world matrices a vertex of this layout blends under the
    // current vertex-blend states (0: the world matrix alone).
    int blendCount(const sVertexLayout& layout, bool& indexed) const
    {
        const auto& rs = renderStates();
        indexed = rs[kRsIndexedVertexBlendEnable] != 0 && layout.indices >= 0;
        uint32_t blend = rs[kRsVertexBlend];
        if (blend >= kVertexBlend1Weights && blend <= kVertexBlend3Weights &&
            layout.weightCount > 0)
            return int(std::min<uint32_t>(blend, uint32_t(layout.weightCount))) + 1;
        // Indexed blending with no weights uses one matrix, chosen by the vertex's index.
        if (blend == kVertexBlend0Weights && indexed)
            return 1;
        return 0;
    }

    void uploadWorldMatrices()
    {
        uint32_t low = 0, high = 0;
        // The dirty range is half-open, [low, high). With low 3 and high 5, two matrices go up at
        // offset 192, 128 bytes into each block.
        if (!takeWorldDirty(low, high))
            return;
        std::vector<float> normals(size_t(high - low) * 16);
        for (uint32_t n = low; n < high; ++n)
            normalMatrix(worldMatrixData(n), normals.data() + size_t(n - low) * 16);
        GLintptr offset = GLintptr(low) * 64;
        GLsizeiptr bytes = GLsizeiptr(high - low) * 64;
        m_gl.BindBuffer(GL_UNIFORM_BUFFER, m_matrixBlocks[0]);
        // Both blocks take the same range, so a normal matrix always sits at the same index as its
        // world matrix.
        m_gl.BufferSubData(GL_UNIFORM_BUFFER, offset, bytes, worldMatrixData(low));
        m_gl.BindBuffer(GL_UNIFORM_BUFFER, m_matrixBlocks[1]);
        m_gl.BufferSubData(GL_UNIFORM_BUFFER, offset, bytes, normals.data());
    }

    void applyFixedVertexUniforms(sGlProgram& p, const sVertexLayout& layout)
    {
        const auto& rs = renderStates();
        uploadWorldMatrices();
        // The view-projection is resent only when the transform version has moved since this
        // program last saw it.
        if (p.sentTransformVersion != transformVersion()) {
            p.sentTransformVersion = transformVersion();
            // Row-major rows for row vectors read as columns: the product
            // matrix * column vector then equals row vector * matrix.
            float vp[16];
            viewProjection(vp);
            m_gl.UniformMatrix4fv(p.viewProjection, 1, GL_FALSE, vp);
        }
        setInt(p.pretransformed, layout.pretransformed ? 1 : 0, p.sentPretransformed);
        // The back buffer's size in pixels, sent whenever it changes, such as after a reset.
        float viewport[2] = {float(m_backBuffer.width()), float(m_backBuffer.height())};
        if (viewport[0] != p.sentViewport[0] || viewport[1] != p.sentViewport[1]) {
            p.sentViewport[0] = viewport[0];
            p.sentViewport[1] = viewport[1];
            m_gl.Uniform2f(p.viewport, viewport[0], viewport[1]);
        }
        bool indexed = false;
        setInt(p.blendCount, blendCount(layout, indexed), p.sentBlendCount);
        setInt(p.indexed, indexed ? 1 : 0, p.sentIndexed);
        bool lighting = rs[kRsLighting] != 0 && !layout.pretransformed;
        setInt(p.lighting, lighting ? 1 : 0, p.sentLighting);
        // With lighting off, the lighting uniforms keep their old cached values. Version checks
        // still catch later changes once lighting comes back on.
        if (!lighting)
            return;
        setInt(p.vertexDiffuse, layout.diffuse >= 0 ? 1 : 0, p.sentVertexDiffuse);
        uint32_t ambient = rs[kRsAmbient];
        if (!p.ambientKnown || ambient != p.sentAmbient) {
            p.ambientKnown = true;
            p.sentAmbient = ambient;
            float c[4];
            colorOf(ambient, c);
            m_gl.Uniform4f(p.ambient, c[0], c[1], c[2], c[3]);
        }
        // Material and lights are resent together, only when the light version has moved for this
        // program.
        if (p.sentLightVersion == lightVersion())
            return;
        p.sentLightVersion = lightVersion();
        const sDeviceMaterial& material = getMaterial();
        m_gl.Uniform4fv(p.materialDiffuse, 1, material.diffuse.data());
        m_gl.Uniform4fv(p.materialAmbient, 1, material.ambient.data());
        m_gl.Uniform4fv(p.materialEmissive, 1, material.emissive.data());
        std::vector<const sDeviceLight*> lights = activeLights();
        float diffuse[kMaxActiveLights][4] = {}, ambientColor[kMaxActiveLights][4] = {};
        float position[kMaxActiveLights][4] = {}, direction[kMaxActiveLights][4] = {};
        float attenuation[kMaxActiveLights][4] = {}, spot[kMaxActiveLights][4] = {};
        for (size_t i = 0; i < lights.size(); ++i) {
            const sDeviceLight& l = *lights[i];
            std::memcpy(diffuse[i], l.diffuse.data(), sizeof diffuse[i]);
            std::memcpy(ambientColor[i], l.ambient.data(), sizeof ambientColor[i]);
            std::memcpy(position[i], l.position.data(), 3 * sizeof(float));
            // The w component carries the light type.
            position[i][3] = float(l.type);
            std::memcpy(direction[i], l.direction.data(), 3 * sizeof(float));
            attenuation[i][0] = l.attenuation0;
            attenuation[i][1] = l.attenuation1;
            attenuation[i][2] = l.attenuation2;
            // The range rides in the w component of the attenuation.
            attenuation[i][3] = l.range;
            // Cosines of the half-angles: a theta of 60 degrees (in radians) gives cos 30 degrees,
            // about 0.866. spot[i][3] stays 0.
            spot[i][0] = std::cos(l.theta * 0.5f);
            spot[i][1] = std::cos(l.phi * 0.5f);
            spot[i][2] = l.falloff;
        }
        // Every slot is sent; slots past the light count stay zero.
        GLsizei count = GLsizei(kMaxActiveLights);
        m_gl.Uniform1i(p.lightCount, GLint(lights.size()));
        m_gl.Uniform4fv(p.lightDiffuse, count, &diffuse[0][0]);
        m_gl.Uniform4fv(p.lightAmbient, count, &ambientColor[0][0]);
        m_gl.Uniform4fv(p.lightPosition, count, &position[0][0]);
        m_gl.Uniform4fv(p.lightDirection, count, &direction[0][0]);
        m_gl.Uniform4fv(p.lightAttenuation, count, &attenuation[0][0]);
        m_gl.Uniform4fv(p.lightSpot, count, &spot[0][0]);
    }

    void applyShaderConstants(sGlProgram& p)
    {
        if (p.sentConstantVersion == constantVersion())
            return;
        p.sentConstantVersion = constantVersion();
        // The whole constant array is resent when its version moves.
        m_gl.Uniform4fv(p.constants, GLsizei(kVertexShaderConstants), constantData());
    }

    void enableAttributes(uint32_t wanted)
    {
        // Only slots that change are touched. With 0b0111 enabled and 0b0101 wanted, only slot 1
        // is disabled.
        uint32_t changed = wanted ^ m_applied.enabledAttributes;
        for (GLuint slot = 0; slot < kAttributeSlots; ++slot) {
            if (!(changed & (1u << slot)))
                continue;
            if (wanted & (1u << slot))
                m_gl.EnableVertexAttribArray(slot);
            else
                m_gl.DisableVertexAttribArray(slot);
        }
        m_applied.enabledAttributes = wanted;
    }

    static const void* offsetOf(uint32_t bytes)
    {
        // With an array buffer bound, GL takes attribute offsets as pointer values.
        return reinterpret_cast<const void*>(uintptr_t(bytes));
    }

    void setupVertices(const sDrawCall& call, const sGlProgram& program,
                       const sVertexLayout& layout)
    {
        // Vertices upload on every draw, but attribute pointers stay valid across refills because
        // they hold byte offsets into the same buffer.
        m_gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(call.vertexBytes), call.vertices,
                        GL_STREAM_DRAW);
        uint32_t fvf = getVertexFormat();
        const auto& ts = stageStates();
        // Packs each stage's coordinate set: stage 0 in bits 0 to 2 and stage 1 in bits 4 to 6.
        // Sets 0 and 1 give 0x10.
        uint32_t texSets = (ts[0][kTssTexCoordIndex] & 7) | ((ts[1][kTssTexCoordIndex] & 7) << 4);
        // The fixed program's layout is recorded under shader 0.
        uint32_t shader = program.fixedFunction ? 0 : getVertexShader();
        auto& a = m_applied;
        if (fvf == a.layoutFvf && call.stride == a.layoutStride && texSets == a.layoutTexSets &&
            shader == a.layoutShader)
            return;
        a.layoutFvf = fvf;
        a.layoutStride = call.stride;
        a.layoutTexSets = texSets;
        a.layoutShader = shader;
        if (program.fixedFunction)
            fixedFunctionLayout(layout, GLsizei(call.stride));
        else
            declaredLayout(*boundShader(), GLsizei(call.stride));
    }

    void fixedFunctionLayout(const sVertexLayout& layout, GLsizei stride)
    {
        const auto& ts = stageStates();
        uint32_t enabled = 1u << kAttrPosition;
        // Defaults to 3 components when the layout names none.
        m_gl.VertexAttribPointer(kAttrPosition,
                                 layout.positionComponents > 0 ? layout.positionComponents : 3,
                                 GL_FLOAT, GL_FALSE, stride, offsetOf(uint32_t(layout.position)));
        if (layout.diffuse >= 0) {
            enabled |= 1u << kAttrColor;
            m_gl.VertexAttribPointer(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                     offsetOf(uint32_t(layout.diffuse)));
        } else {
            // No vertex colour gives a constant white attribute.
            m_gl.VertexAttrib4f(kAttrColor, 1.0f, 1.0f, 1.0f, 1.0f);
        }
        const GLuint texAttributes[2] = {kAttrTex0, kAttrTex1};
        for (uint32_t stage = 0; stage < kStageCount; ++stage) {
            uint32_t set = ts[stage][kTssTexCoordIndex] & 7;
            // Set 1 is used only when the layout has it; every other case reads set 0.
            int texOffset = set == 1 && layout.texCoord1 >= 0 ? layout.texCoord1 : layout.texCoord0;
            if (texOffset >= 0) {
                enabled |= 1u << texAttributes[stage];
                m_gl.VertexAttribPointer(texAttributes[stage], 2, GL_FLOAT, GL_FALSE, stride,
                                         offsetOf(uint32_t(texOffset)));
            } else {
                // Stages without coordinates read the constant (0, 0).
                m_gl.VertexAttrib4f(texAttributes[stage], 0.0f, 0.0f, 0.0f, 1.0f);
            }
        }
        if (layout.normal >= 0) {
            enabled |= 1u << kAttrNormal;
            m_gl.VertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride,
                                     offsetOf(uint32_t(layout.normal)));
        } else {
            // Without normals only the ambient and emissive terms light a vertex.
            m_gl.VertexAttrib4f(kAttrNormal, 0.0f, 0.0f, 0.0f, 0.0f);
        }
        if (layout.weights >= 0) {
            enabled |= 1u << kAttrWeights;
            // At most four weight components fit the attribute.
            m_gl.VertexAttribPointer(kAttrWeights, std::min(layout.weightCount, 4), GL_FLOAT,
                                     GL_FALSE, stride, offsetOf(uint32_t(layout.weights)));
        }
        if (layout.indices >= 0) {
            enabled |= 1u << kAttrIndices;
            // Four unnormalised bytes, so the shader sees the matrix indices as whole numbers.
            m_gl.VertexAttribPointer(kAttrIndices, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride,
                                     offsetOf(uint32_t(layout.indices)));
        }
        enableAttributes(enabled);
    }

    void declaredLayout(const sVertexShader& shader, GLsizei stride)
    {
        using namespace shader;
        uint32_t enabled = 0;
        for (const sVertexElement& e : shader.declaration.elements) {
            GLint size = 4;
            GLenum type = GL_FLOAT;
            GLboolean normalized = GL_FALSE;
            switch (e.type) {
            case kDeclFloat1:
            case kDeclFloat2:
            case kDeclFloat3:
            case kDeclFloat4:
                // The size counts on from kDeclFloat1: kDeclFloat3 gives 3 components.
                size = GLint(e.type - kDeclFloat1 + 1);
                break;
            case kDeclColor:
                // Four bytes mapped to 0..1.
                type = GL_UNSIGNED_BYTE;
                normalized = GL_TRUE;
                break;
            case kDeclUbyte4:
                type = GL_UNSIGNED_BYTE;
                break;
            case kDeclShort2:
                size = 2;
                type = GL_SHORT;
                break;
            default:
                // Any other declaration type reads four shorts.
                type = GL_SHORT;
                break;
            }
            // The input register is the attribute slot.
            enabled |= 1u << e.reg;
            m_gl.VertexAttribPointer(e.reg, size, type, normalized, stride, offsetOf(e.offset));
        }
        enableAttributes(enabled);
    }

    SDL_Window* m_window;
    bool m_ownsWindow;
    SDL_GLContext m_context = nullptr;
    sGl m_gl;
    bool m_functionsLoaded = false;
    GLuint m_fragmentShader = 0;
    sGlProgram m_fixed;
    std::map<uint32_t, sGlProgram> m_shaderPrograms;
    GLuint m_vao = 0;
    GLuint m_vertexStream = 0;
    GLuint m_indexStream = 0;
    GLuint m_matrixBlocks[2] = {};
    GLuint m_samplers[kStageCount] = {};
    GLuint m_white = 0;
    cGlBackBuffer m_backBuffer;
    // False only for the offscreen driver: present then flushes instead of copying and swapping.
    bool m_windowSeen = true;
    sApplied m_applied;
};

void setContextAttributes()
{
    // These take effect only for contexts created later, so both factories call this before making
    // the device.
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
    // A null window fails at once.
    if (nativeWindow == nullptr) {
        whyNot = "no window to draw into";
        return nullptr;
    }
    setContextAttributes();
    auto device =
        std::make_unique<cGlDevice>(static_cast<SDL_Window*>(nativeWindow), false, params);
    // On failure the device is destroyed here, and its destructor frees whatever initialise made.
    if (!device->initialise(whyNot))
        return nullptr;
    return device;
}

std::unique_ptr<iDevice> createOffscreenGlDevice(const sPresentParameters& params,
                                                 std::string& whyNot)
{
    // Starts the video subsystem if nothing else has; failure stops here.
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
    // A hidden OpenGL window of the requested size, owned by the device.
    SDL_Window* window = SDL_CreateWindow(
        "zirudorave", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, int(params.width),
        int(params.height), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        whyNot = std::string("no OpenGL window on video driver '") +
                 (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?") +
                 "': " + SDL_GetError();
        // Undoes only this call's subsystem start when the window cannot be made.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // true: the device destroys this window with itself.
    auto device = std::make_unique<cGlDevice>(window, true, params);
    if (!device->initialise(whyNot))
        return nullptr;
    return device;
}

} // namespace Engine::platform::gpu
