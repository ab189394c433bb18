// The OpenGL device's back buffer (see GlBackBuffer.h).
#include "platform/gpu/GlBackBuffer.h"

#include <SDL.h>

#include <cstring>

namespace Engine::platform::gpu
{

namespace
{

template <typename T> bool fetch(T& function, const char* name, const char*& missing)
{
    // Looks up one entry point. Only the first missing name is stored, because later failures
    // leave missing alone. Every fetch still runs, so each pointer ends up either set or null.
    function = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
    if (function == nullptr && missing == nullptr)
        missing = name;
    return function != nullptr;
}

} // namespace

bool cGlBackBuffer::initialise(const sGl& gl, const char*& missing)
{
    // Must come first: release() does nothing while m_gl is null, because it has no delete
    // functions until initialise has run.
    m_gl = &gl;
    missing = nullptr;
    fetch(m_genFramebuffers, "glGenFramebuffers", missing);
    fetch(m_deleteFramebuffers, "glDeleteFramebuffers", missing);
    fetch(m_bindFramebuffer, "glBindFramebuffer", missing);
    fetch(m_framebufferRenderbuffer, "glFramebufferRenderbuffer", missing);
    fetch(m_checkFramebufferStatus, "glCheckFramebufferStatus", missing);
    fetch(m_genRenderbuffers, "glGenRenderbuffers", missing);
    fetch(m_deleteRenderbuffers, "glDeleteRenderbuffers", missing);
    fetch(m_bindRenderbuffer, "glBindRenderbuffer", missing);
    fetch(m_renderbufferStorage, "glRenderbufferStorage", missing);
    fetch(m_blitFramebuffer, "glBlitFramebuffer", missing);
    // True only when all ten entry points resolved.
    return missing == nullptr;
}

bool cGlBackBuffer::resize(int width, int height, std::string& whyNot)
{
    // The old buffers go first, so a failed resize leaves none: m_framebuffer and the size are 0,
    // and copyToWindow and read then do nothing.
    release();
    if (width <= 0 || height <= 0) {
        whyNot = "a back buffer needs a size";
        return false;
    }
    // This framebuffer stays bound after success, so later draws land in it.
    m_genFramebuffers(1, &m_framebuffer);
    m_bindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    m_genRenderbuffers(1, &m_color);
    m_bindRenderbuffer(GL_RENDERBUFFER, m_color);
    m_renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    m_framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    m_genRenderbuffers(1, &m_depthStencil);
    m_bindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
    m_renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    m_framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              m_depthStencil);
    if (m_checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // For example, "the OpenGL back buffer of 640x480 is incomplete".
        whyNot = "the OpenGL back buffer of " + std::to_string(width) + "x" +
                 std::to_string(height) + " is incomplete";
        release();
        return false;
    }
    m_width = width;
    m_height = height;
    // The viewport covers the whole new buffer.
    m_gl->Viewport(0, 0, width, height);
    return true;
}

void cGlBackBuffer::copyToWindow(int windowWidth, int windowHeight)
{
    if (m_framebuffer == 0 || windowWidth <= 0 || windowHeight <= 0)
        return;
    m_bindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    m_bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes copy pixel for pixel. Any scaling, such as 800x600 to 1600x1200, filters
    // linearly.
    const bool sameSize = windowWidth == m_width && windowHeight == m_height;
    m_blitFramebuffer(0, 0, m_width, m_height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    // Binds both read and draw targets to the back buffer again, so the next frame's draws do not
    // go to the window.
    m_bindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
}

bool cGlBackBuffer::read(std::vector<uint8_t>& bgra) const
{
    if (m_framebuffer == 0)
        return false;
    // Four bytes per pixel: a 640-pixel row is 2560 bytes.
    const size_t rowBytes = size_t(m_width) * 4;
    std::vector<uint8_t> rows(rowBytes * size_t(m_height));
    m_gl->ReadBuffer(GL_COLOR_ATTACHMENT0);
    m_gl->ReadPixels(0, 0, m_width, m_height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    // On a GL error, bgra is left as it was.
    if (m_gl->GetError() != GL_NO_ERROR)
        return false;
    // OpenGL reads bottom row first; callers want the top row first.
    bgra.resize(rows.size());
    // Output row y takes source row m_height - 1 - y. With a height of 480, row 0 comes from row
    // 479.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(bgra.data() + size_t(y) * rowBytes,
                    rows.data() + size_t(m_height - 1 - y) * rowBytes, rowBytes);
    return true;
}

void cGlBackBuffer::release()
{
    if (m_gl == nullptr)
        return;
    if (m_framebuffer != 0) {
        // Unbinds before deleting, so no binding refers to the deleted name.
        m_bindFramebuffer(GL_FRAMEBUFFER, 0);
        m_deleteFramebuffers(1, &m_framebuffer);
    }
    if (m_color != 0)
        m_deleteRenderbuffers(1, &m_color);
    if (m_depthStencil != 0)
        m_deleteRenderbuffers(1, &m_depthStencil);
    // Zero names mark "nothing allocated", which resize, copyToWindow and read test.
    m_framebuffer = m_color = m_depthStencil = 0;
    m_width = m_height = 0;
}

} // namespace Engine::platform::gpu
