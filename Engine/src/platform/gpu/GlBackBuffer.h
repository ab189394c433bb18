// The OpenGL device's back buffer: a framebuffer object of exactly the size
// the present parameters ask for (colour RGBA8, depth 24, stencil 8), copied
// to the window at present. The game draws into it, and screenshots read it.
// Drawing straight into the window instead would tie the back buffer to
// whatever the window system gives the window: SDL's offscreen driver keeps
// the surface it was created with through a switch to full screen, and a
// window manager may refuse a size. Either way, the picture would be cut.
#pragma once

#include "platform/gpu/GlFunctions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::platform::gpu
{

class cGlBackBuffer
{
  public:
    // The functions of the current context; fetches the framebuffer entry
    // points it needs on top of those. False (with the missing name) when the
    // context has none.
    bool initialise(const sGl& gl, const char*& missing);
    // (Re)makes the buffers at that size and binds them for drawing; the
    // content is undefined afterwards, as after a device reset.
    bool resize(int width, int height, std::string& whyNot);
    // Copies the picture to the window's own framebuffer of the given size
    // (scaled when the sizes differ) and binds the back buffer again.
    void copyToWindow(int windowWidth, int windowHeight);
    // BGRA rows, top row first.
    bool read(std::vector<uint8_t>& bgra) const;
    void release();

    int width() const { return m_width; }
    int height() const { return m_height; }

  private:
    const sGl* m_gl = nullptr;
    PFNGLGENFRAMEBUFFERSPROC m_genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC m_deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC m_bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC m_framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC m_checkFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC m_genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC m_deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC m_bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC m_renderbufferStorage = nullptr;
    PFNGLBLITFRAMEBUFFERPROC m_blitFramebuffer = nullptr;

    GLuint m_framebuffer = 0;
    GLuint m_color = 0;
    GLuint m_depthStencil = 0;
    int m_width = 0;
    int m_height = 0;
};

} // namespace Engine::platform::gpu
