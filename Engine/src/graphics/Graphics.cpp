// The graphics device: construction, presentation modes, render states, the
// frame sequence and coordinate conversions (see Graphics.h). Resource
// creation and the image probes are in GraphicsResources.cpp.
#include "graphics/Graphics.h"

#include "Platform.h"
#include "TextConversions.h"
#include "Trace.h"
#include "graphics/GraphicsDebug.h"
#include "graphics/PngWriter.h"
#include "graphics/Projection.h"
#include "interfaces/ILogic.h"
#include "interfaces/ITime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace Engine
{

using namespace platform::gpu;

namespace
{

// A reset that keeps failing gives up after this many tries, 100 ms apart,
// so the program goes back to its messages.
constexpr int kResetAttempts = 20;

// A vertex of the full-screen bars: position, packed ARGB colour and unused texture coordinates.
// It is drawn under kFvfQuad with no texture bound.
struct sBarVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

// Swaps rows and columns; used for m_viewProjectionT.
cMatrix4 transpose(const cMatrix4& m)
{
    cMatrix4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.m[r][c] = m.m[c][r];
    return t;
}

// Monotonic seconds for the FPS window; wall-clock changes cannot disturb them.
double nowSeconds()
{
    return double(platform::clock().monotonicUs()) / 1e6;
}

} // namespace

// Without a settings object in the setup, reads go through m_defaultSettings. The largest 4:3 area
// that fits the desktop is centred on it. Example: a 1920x1080 desktop gives min(1920, 1440) =
// 1440 by min(1080, 1440) = 1080, offset by 240 and 0.
cGraphics::cGraphics(const sGraphicsSetup& setup)
    : m_host(setup.host),
      m_settings(setup.settings != nullptr ? setup.settings : &m_defaultSettings),
      m_readFile(setup.readFile),
      m_overlayText(setup.overlayFontPath.empty() ? std::string(platform::kOverlayFontPath)
                                                  : setup.overlayFontPath)
{
    // A host is required; its absence throws a string literal.
    if (m_host == nullptr)
        throw "Can't create Direct3D.";
    m_host->workArea(m_workWidth, m_workHeight);
    m_host->desktopSize(m_desktopWidth, m_desktopHeight);
    float w = float(m_desktopWidth), h = float(m_desktopHeight);
    m_areaWidth = std::min(m_desktopWidth, int(h * 4.0f / 3.0f));
    m_areaHeight = std::min(m_desktopHeight, int(w * 0.75f));
    // These scales use m_width and m_height as they stand before setupMode, which recomputes both
    // from the configured size.
    m_areaScaleX = float(m_areaWidth) / float(m_width);
    m_areaScaleY = float(m_areaHeight) / float(m_height);
    m_areaOffsetX = (w - float(m_areaWidth)) * 0.5f;
    m_areaOffsetY = (h - float(m_areaHeight)) * 0.5f;

    // setupMode must run before the device is created, because it fills m_presentParameters.
    setupMode();
    m_host->showWindow();

    if (setup.headless) {
        auto recording = createNullDevice(m_presentParameters);
        // A headless run may report each frame's draw calls in its trace: the
        // battle's draw budget is checked that way.
        const char* traceDraws = std::getenv("ZIRUDORAVE_TRACE_DRAWS");
        // Only a value starting with '1' turns the trace on. m_drawCounter does not own the
        // device; it points into the one m_device takes over on the next line.
        if (traceDraws != nullptr && *traceDraws == '1')
            m_drawCounter = recording.get();
        m_device = std::move(recording);
    } else {
        std::string whyNot;
        m_device = setup.offscreen
                       ? createOffscreenGlDevice(m_presentParameters, whyNot)
                       : createGlDevice(m_host->nativeWindow(), m_presentParameters, whyNot);
        // The device factory's reason is logged before the throw, since the thrown text does not
        // carry it.
        if (!m_device) {
            graphicsDebugPrint("(EE) " + whyNot);
            throw "Can't create Direct3D.";
        }
    }
    // Sprite buffers need the device, so they are reserved only after it exists.
    reserveSprites(m_reservedSprites);
    const std::array<float, 4> white = {1.0f, 1.0f, 1.0f, 1.0f};
    m_material.diffuse = m_material.ambient = m_material.specular = m_material.emissive = white;
    m_material.power = 7.0f;
    // The back buffer starts opaque black with depth and stencil cleared to 0.
    m_device->clear(kClearTarget | kClearZBuffer | kClearStencil, 0xFF000000, 0.0f, 0);
    applyRenderStates();
}

cGraphics::~cGraphics()
{
    // The fullscreen flag and sprite reserve are written back, since setupMode may have forced
    // fullscreen on. Everything created from the device is released before the device itself.
    m_settings->setSettingBool("graphics", "fullscreen", m_fullscreen);
    m_settings->setSettingUInt("graphics", "reserve_sprite_count", m_reservedSprites);
    releaseFrameTextures();
    unlockBatchBuffers();
    m_overlayText.release();
    m_indexBuffer.reset();
    m_vertexBuffer.reset();
    m_barsBuffer.reset();
    m_device.reset();
}

// Reads the mode and display constants, then fills m_presentParameters. If a window would not fit
// the work area, fullscreen is forced and stored. In full screen the logical size is widened to
// the desktop's shape. Example: 800x600 on 1920x1080 gives m_scale 1.8 and a width of 1066.
void cGraphics::setupMode()
{
    m_settings->settingInt("graphics", "width", m_width);
    m_settings->settingInt("graphics", "height", m_height);
    m_settings->settingBool("graphics", "fullscreen", m_fullscreen);
    m_settings->settingUInt("graphics", "reserve_sprite_count", m_reservedSprites);
    cColor font(m_fontColor);
    m_settings->constColor("graphics", "sys_font_color", font);
    m_fontColor = font.toArgb();
    m_showTriangles = m_settings->constBool("graphics", "show_triangles", false);
    m_showFps = m_settings->constBool("graphics", "show_fps", false);
    m_showCursorPos = m_settings->constBool("graphics", "show_cursor_pos", false);
    cColor back(m_backColor);
    m_settings->constColor("graphics", "back_color", back);
    m_backColor = back.toArgb();
    readLightConfigs();

    if (!m_fullscreen && !windowFitsDesktop()) {
        m_fullscreen = true;
        m_settings->setSettingBool("graphics", "fullscreen", true);
    }
    // The area scales come from the configured size before widening. Example: 1440 / 800 and 1080
    // / 600 both give 1.8.
    m_areaScaleX = float(m_areaWidth) / float(m_width);
    m_areaScaleY = float(m_areaHeight) / float(m_height);
    // The text rectangle takes the configured size, set before full screen widens width or height
    // below.
    m_textRect = sTextRect{0, 0, m_width, m_height};
    m_settings->settingInt("graphics", "width", m_width);
    m_settings->settingInt("graphics", "height", m_height);

    m_scale = 1.0f;
    // Full screen presents at desktop size without vsync; a window presents at its logical size
    // with vsync.
    if (m_fullscreen) {
        float W = float(m_desktopWidth), H = float(m_desktopHeight);
        if (m_desktopWidth >= m_desktopHeight) {
            m_scale = H / float(m_height);
            m_width = int(W / m_scale);
        } else {
            m_scale = W / float(m_width);
            m_height = int(H / m_scale);
        }
        m_host->placeWindow(true, m_desktopWidth, m_desktopHeight);
        m_presentParameters.width = uint32_t(m_desktopWidth);
        m_presentParameters.height = uint32_t(m_desktopHeight);
        m_presentParameters.windowed = false;
        m_presentParameters.vsync = false;
    } else {
        m_host->placeWindow(false, m_width, m_height);
        m_presentParameters.width = uint32_t(m_width);
        m_presentParameters.height = uint32_t(m_height);
        m_presentParameters.windowed = true;
        m_presentParameters.vsync = true;
    }
}

// Rebuilds m_lightConfigs from the constants: section "lights<i>" per configuration and keys
// "light_<j>_<field>" per light. Each direction's y is negated after reading, then normalised.
void cGraphics::readLightConfigs()
{
    int count = m_settings->constInt("lightConfig", "count", 0);
    m_lightConfigs.clear();
    // A count that is missing, zero or negative leaves no configurations.
    if (count < 1)
        return;
    m_lightConfigs.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        std::string section = "lights" + std::to_string(i);
        sLightConfig& config = m_lightConfigs[size_t(i)];
        unsigned long lights = m_settings->constULong(section, "count", 0);
        // A configuration of more lights than any device has is a broken file.
        if (lights > 64)
            lights = 64;
        config.lights.resize(lights);
        m_settings->constColor(section, "ambient", config.ambient);
        for (unsigned long j = 0; j < lights; ++j) {
            std::string prefix = "light_" + std::to_string(j) + "_";
            sLight& light = config.lights[j];
            light.type = uint32_t(m_settings->constULong(section, prefix + "type", 0));
            m_settings->constColor(section, prefix + "diffuse", light.diffuse);
            m_settings->constColor(section, prefix + "specular", light.specular);
            m_settings->constColor(section, prefix + "ambient", light.ambient);
            m_settings->constVector3(section, prefix + "position", light.position);
            m_settings->constVector3(section, prefix + "direction", light.direction);
            light.range = m_settings->constFloat(section, prefix + "range", 0.0f);
            light.falloff = m_settings->constFloat(section, prefix + "falloff", 0.0f);
            light.attenuation0 = m_settings->constFloat(section, prefix + "attenuation0", 0.0f);
            light.attenuation1 = m_settings->constFloat(section, prefix + "attenuation1", 0.0f);
            light.attenuation2 = m_settings->constFloat(section, prefix + "attenuation2", 0.0f);
            light.theta = m_settings->constFloat(section, prefix + "theta", 0.0f);
            light.phi = m_settings->constFloat(section, prefix + "phi", 0.0f);
            light.direction.y = -light.direction.y;
            float lengthSquared = light.direction.x * light.direction.x +
                                  light.direction.y * light.direction.y +
                                  light.direction.z * light.direction.z;
            // A zero direction stays zero rather than becoming a division by zero.
            if (lengthSquared > 0.0f)
                light.direction.normalize();
        }
    }
}

// Sets 2D sprite states: alpha blending and alpha test above 0, no lighting, no culling, no depth
// test, and texture times diffuse in stage 0. Each state is written only when the device reports a
// different value.
void cGraphics::applyRenderStates()
{
    auto setState = [this](uint32_t state, uint32_t value) {
        if (m_device->getRenderState(state) != value)
            m_device->setRenderState(state, value);
    };
    auto setStage = [this](uint32_t type, uint32_t value) {
        if (m_device->getTextureStageState(0, type) != value)
            m_device->setTextureStageState(0, type, value);
    };
    setState(kRsAlphaBlendEnable, 1);
    setState(kRsAlphaTestEnable, 1);
    setState(kRsSrcBlend, kBlendSrcAlpha);
    setState(kRsDestBlend, kBlendInvSrcAlpha);
    setState(kRsAlphaFunc, kCmpGreater);
    setState(kRsBlendOp, kBlendOpAdd);
    setState(kRsAlphaRef, 0);
    setState(kRsLighting, 0);
    setState(kRsCullMode, kCullNone);
    setState(kRsZEnable, 0);
    setState(kRsZWriteEnable, 0);
    setStage(kTssAlphaOp, kTopModulate);
    setStage(kTssAlphaArg1, kTaDiffuse);
    setStage(kTssAlphaArg2, kTaTexture);
    setStage(kTssColorOp, kTopModulate);
    setStage(kTssColorArg1, kTaDiffuse);
    setStage(kTssColorArg2, kTaTexture);
    setStage(kTssTexCoordIndex, 0);
    setStage(kTssAddressU, kTaddressClamp);
    setStage(kTssAddressV, kTaddressClamp);

    // The projection maps logical units with y pointing down: the top edge is 0 and the bottom is
    // m_height.
    m_projection = orthoOffCenterLH(0.0f, float(m_width), float(m_height), 0.0f, -8000.0f, 8000.0f);
    if (m_fullscreen) {
        cMatrix4 scaling, translation;
        scaling.setScaling(cVector3(m_areaScaleX, m_areaScaleY, 1.0f));
        translation.setTranslation(cVector3(m_areaOffsetX, m_areaOffsetY, 0.0f));
        // In full screen, scene coordinates are scaled into the 4:3 area and then shifted by its
        // offsets.
        m_screenTransform = scaling * translation;
        // The bars are built once; reset drops m_barsBuffer so that they are rebuilt here
        // afterwards.
        if (!m_barsBuffer)
            buildBars();
    } else {
        m_screenTransform.setIdentity();
    }
    m_view.setIdentity();
    m_device->setMaterial(m_material);
    m_device->setTransform(kTransformProjection, m_projection.data());
    m_device->setTransform(kTransformView, m_view.data());
    m_device->setTransform(kTransformWorld, m_view.data());
    // Stored transposed; the world transform is identity as well.
    m_viewProjectionT = transpose(m_view * m_projection);
}

// Fills 12 vertices, two quads of two triangles each, that black out the desktop outside the 4:3
// area. A horizontal offset gives side bars, otherwise top and bottom bars. Example: 1920x1080
// gives bars over x 0..240 and 1680..1920. If creating or locking the buffer fails, no bars are
// drawn.
void cGraphics::buildBars()
{
    std::unique_ptr<iVertexBuffer> buffer;
    if (createVertexBuffer(12, sizeof(sBarVertex), kFvfQuad, buffer, kPoolDefault) < 0)
        return;
    void* data = nullptr;
    if (buffer->lock(0, 0, &data) < 0)
        return;
    float W = float(m_desktopWidth), H = float(m_desktopHeight);
    float ox = m_areaOffsetX, oy = m_areaOffsetY;
    auto* v = static_cast<sBarVertex*>(data);
    auto at = [](float x, float y) { return sBarVertex{x, y, 0.0f, 0xFF000000u, 0.0f, 0.0f}; };
    if (ox > 0.0f) {
        sBarVertex bar[6] = {at(0, 0), at(ox, oy), at(ox, H), at(0, 0), at(ox, H), at(0, H)};
        // The second bar is the first moved past the area: by 1440 + 240 = 1680 in the example.
        float shift = float(m_areaWidth) + ox;
        for (int i = 0; i < 6; ++i) {
            v[i] = bar[i];
            v[i + 6] = bar[i];
            v[i + 6].x += shift;
        }
    } else {
        sBarVertex bar[6] = {at(0, 0), at(W, 0), at(W, oy), at(0, 0), at(W, oy), at(0, oy)};
        float shift = float(m_areaHeight) + oy;
        for (int i = 0; i < 6; ++i) {
            v[i] = bar[i];
            v[i + 6] = bar[i];
            v[i + 6].y += shift;
        }
    }
    buffer->unlock();
    m_barsBuffer = std::move(buffer);
}

bool cGraphics::windowFitsDesktop()
{
    int extraWidth = 0, extraHeight = 0;
    m_host->frameExtent(extraWidth, extraHeight);
    // The window's frame is added to the client size before comparing it with the work area.
    return m_width + extraWidth <= m_workWidth && m_height + extraHeight <= m_workHeight;
}

// Buffers tied to the device are released before the device reset and rebuilt after it. setupMode
// runs again before each try, so changed settings take effect. Once every try has failed, the
// states and sprites are still restored and the request is cleared.
void cGraphics::reset()
{
    m_barsBuffer.reset();
    unlockBatchBuffers();
    m_vertexBuffer.reset();
    m_indexBuffer.reset();
    for (int attempt = 0;; ++attempt) {
        setupMode();
        if (m_device->reset(m_presentParameters) >= 0)
            break;
        if (attempt + 1 >= kResetAttempts) {
            graphicsDebugPrint("(EE) the device could not be reset");
            break;
        }
        platform::clock().sleepMs(100);
    }
    applyRenderStates();
    reserveSprites(m_reservedSprites);
    m_modeSwitchRequested = false;
    m_host->showWindow();
}

// Returns true unless the device is lost. A lost device that can be reset is reset now. Otherwise
// it waits 10 ms and returns false, so the caller skips the frame.
bool cGraphics::presentChecked()
{
    if (m_device->present() != kErrDeviceLost)
        return true;
    if (m_device->testCooperativeLevel() == kErrDeviceNotReset) {
        reset();
        return true;
    }
    platform::clock().sleepMs(10);
    return false;
}

// The previous frame is presented here if renderFrame left it unpresented. When presenting fails,
// no frame opens, and renderFrame then does nothing.
void cGraphics::beginFrame()
{
    if (!m_presented) {
        if (!presentChecked())
            return;
        m_presented = true;
    }
    // A pending switch is applied when the display is windowed or the window fits the desktop.
    if (m_modeSwitchRequested && (!m_fullscreen || windowFitsDesktop()))
        reset();
    lockBatchBuffers();
    m_frameOpen = true;
    double t = nowSeconds();
    // FPS is measured over windows of at least 0.2 s. Example: 12 frames over 0.25 s give 48.
    if (t - m_lastFpsTime > 0.2) {
        m_fps = float(m_frameCount / (t - m_lastFpsTime));
        m_lastFpsTime = t;
        m_frameCount = 0;
    } else {
        ++m_frameCount;
    }
}

// Batch buffers are unlocked before drawing and any open batch is closed. The bars are drawn after
// the batches so they cover anything outside the area. The overlay comes last.
void cGraphics::renderFrame()
{
    if (!m_frameOpen)
        return;
    unlockBatchBuffers();
    if (m_batch.triangleCount > 0 || m_batch.mesh != nullptr)
        closeBatch();
    m_device->clear(kClearTarget | kClearZBuffer | kClearStencil,
                    m_showTriangles ? 0xFF000000u : m_backColor, 0.0f, 0);
    m_device->beginScene();
    drawBatches();
    if (m_device->getRenderState(kRsStencilEnable) != 0)
        m_device->setRenderState(kRsStencilEnable, 0);
    if (m_fullscreen && m_barsBuffer) {
        if (m_device->getRenderState(kRsSrcBlend) != kBlendSrcAlpha)
            m_device->setRenderState(kRsSrcBlend, kBlendSrcAlpha);
        if (m_device->getRenderState(kRsDestBlend) != kBlendInvSrcAlpha)
            m_device->setRenderState(kRsDestBlend, kBlendInvSrcAlpha);
        m_device->setVertexFormat(kFvfQuad);
        m_device->setTexture(0, nullptr);
        m_device->setStreamSource(m_barsBuffer.get(), sizeof(sBarVertex));
        m_device->drawPrimitive(kPrimTriangleList, 0, 4);
    }
    if (m_showFps || m_showTriangles || m_showCursorPos)
        appendOverlayLines();
    // The count was read by appendOverlayLines just above and is zeroed for the next frame.
    m_triangles = 0;
    if (!m_debugText.empty())
        drawOverlayText();
    m_debugText.clear();
    m_device->endScene();
    m_presented = false;
    m_frameOpen = false;
    m_verticesUsed = 0;
    m_indicesUsed = 0;
    // Frame textures are released only after the scene that used them has ended.
    releaseFrameTextures();
}

void cGraphics::endFrame()
{
    // Traces the draw calls since the last trace, not the device's running total.
    if (m_drawCounter != nullptr && traceEnabled()) {
        const uint64_t calls = m_drawCounter->stats().drawCalls;
        traceEvent("draws", std::to_string(calls - m_tracedDrawCalls));
        m_tracedDrawCalls = calls;
    }
    // When presenting fails, the switch request stays pending for the next frame.
    if (!presentChecked())
        return;
    if (m_modeSwitchRequested && (!m_fullscreen || windowFitsDesktop()))
        reset();
    // The request is cleared even when the condition above kept it from being applied.
    m_modeSwitchRequested = false;
}

// The overlay's own lines, formatted into a buffer of the stack and written
// into the frame's overlay text as drawDebugText would add them: no stream,
// and no allocation once the text has reached its usual length.
void cGraphics::appendOverlayLines()
{
    // A line that runs past 256 characters is cut short silently.
    char lines[256];
    size_t used = 0;
    const auto add = [&](std::string_view text) {
        const size_t n = std::min(text.size(), sizeof lines - used);
        std::copy_n(text.data(), n, lines + used);
        used += n;
    };
    // Numbers straight into the buffer; floats with the six significant digits
    // of a stream's default format. One that does not fit is left out.
    const auto addFloat = [&](float value) {
        // When the number does not fit, to_chars reports an error and used stays put, so the whole
        // number is dropped.
        const auto written =
            std::to_chars(lines + used, lines + sizeof lines, value, std::chars_format::general, 6);
        if (written.ec == std::errc())
            used = static_cast<size_t>(written.ptr - lines);
    };
    const auto addInt = [&](int value) {
        const auto written = std::to_chars(lines + used, lines + sizeof lines, value);
        if (written.ec == std::errc())
            used = static_cast<size_t>(written.ptr - lines);
    };
    if (m_showFps) {
        const iLogic* logic = iLogic::instance();
        const iTime* timer = iTime::instance();
        add("FPS: ");
        addFloat(m_fps);
        add("\nPPS: ");
        // PPS and TPS show 0 when their services do not exist.
        addFloat(logic != nullptr ? logic->m_fps : 0.0f);
        add("\nTPS: ");
        addFloat(timer != nullptr ? timer->getFps() : 0.0f);
        add("\n");
    }
    if (m_showTriangles) {
        add("Triangles: ");
        addInt(m_triangles);
        add("\n");
    }
    if (const iLogic* logic = iLogic::instance(); m_showCursorPos && logic != nullptr) {
        add("X: ");
        addFloat(logic->getMousePosition().x);
        add("\nY: ");
        addFloat(logic->getMousePosition().y);
        add("\n");
    }
    // The formatted text is ASCII, so each char widens directly to one UTF-16 unit.
    for (size_t i = 0; i < used; ++i)
        m_debugText += static_cast<char16_t>(lines[i]);
    // The block ends with a line break, as each drawDebugText call does.
    m_debugText += u'\n';
    // What the overlay shows, line by line, for scripted runs.
    if (traceEnabled()) {
        // Each line ends in '\n', so each one is traced; a cut-off tail without one is not.
        size_t start = 0;
        for (size_t i = 0; i < used; ++i)
            if (lines[i] == '\n') {
                traceEvent("overlay", std::string_view(lines + start, i - start));
                start = i + 1;
            }
    }
}

// The overlay text goes over everything, in the face's own states: blended,
// tinted by the font colour, texel for texel. Its face is cut for device
// pixels, so it is laid out in the back buffer's pixels, not in the game's
// logical units: in full screen those are larger, and the 16-pixel lines
// would grow with them. Its rectangle is in the same pixels.
void cGraphics::drawOverlayText()
{
    // Forces the text's own states, whatever the batches left. Point filtering keeps glyph texels
    // unsmoothed.
    setRenderStateChecked(kRsAlphaBlendEnable, 1);
    setRenderStateChecked(kRsAlphaTestEnable, 1);
    setRenderStateChecked(kRsAlphaRef, 0);
    setRenderStateChecked(kRsSrcBlend, kBlendSrcAlpha);
    setRenderStateChecked(kRsDestBlend, kBlendInvSrcAlpha);
    setRenderStateChecked(kRsLighting, 0);
    setRenderStateChecked(kRsZEnable, 0);
    setRenderStateChecked(kRsCullMode, kCullNone);
    setRenderStateChecked(kRsFillMode, kFillSolid);
    setStageStateChecked(kTssColorOp, kTopModulate);
    setStageStateChecked(kTssColorArg1, kTaDiffuse);
    setStageStateChecked(kTssColorArg2, kTaTexture);
    setStageStateChecked(kTssAlphaOp, kTopModulate);
    setStageStateChecked(kTssAlphaArg1, kTaDiffuse);
    setStageStateChecked(kTssAlphaArg2, kTaTexture);
    setStageStateChecked(kTssMagFilter, kFilterPoint);
    setStageStateChecked(kTssMinFilter, kFilterPoint);
    setStageStateChecked(kTssAddressU, kTaddressClamp);
    setStageStateChecked(kTssAddressV, kTaddressClamp);
    m_device->setVertexFormat(kFvfQuad);
    // The projection in use is put back after the text: the game's renderer
    // sets its own only when its view changes.
    float projection[16];
    // If the current projection cannot be read back, m_projection is restored instead.
    const bool kept = m_device->getTransform(kTransformProjection, projection) >= 0;
    // The projection spans the back buffer's pixel size, not the logical width and height.
    const cMatrix4 pixels =
        orthoOffCenterLH(0.0f, float(m_presentParameters.width), float(m_presentParameters.height),
                         0.0f, -8000.0f, 8000.0f);
    m_device->setTransform(kTransformProjection, pixels.data());
    // m_fontColor tints every glyph through the diffuse modulation set above.
    m_overlayText.draw(*m_device, m_debugText, m_textRect, m_fontColor);
    m_device->setTransform(kTransformProjection, kept ? projection : m_projection.data());
    // The wire frame, when it is on, stays on for the next frame's batches.
    if (m_wireframe)
        setRenderStateChecked(kRsFillMode, kFillWireframe);
}

void cGraphics::drawDebugText(const std::u16string& text)
{
    m_debugText += text;
    m_debugText += u'\n';
}

cRect* cGraphics::getWindowRect(cRect& out)
{
    cRect rect;
    if (!m_host->windowRect(rect))
        return nullptr;
    out = rect;
    return &out;
}

// The flag is kept so that drawOverlayText can restore wire frame after drawing the text solid.
void cGraphics::setWireframe(bool on)
{
    uint32_t fill = on ? kFillWireframe : kFillSolid;
    if (m_device->getRenderState(kRsFillMode) != fill)
        m_device->setRenderState(kRsFillMode, fill);
    m_wireframe = on;
}

// Undoes the full-screen area transform. Example: with offset 240 and scale 1.8, x = 1680 gives
// (1680 - 240) / 1.8 = 800.
void cGraphics::windowToScene(const cVector2& in, cVector2& out)
{
    out = in;
    if (m_fullscreen)
        out =
            cVector2((in.x - m_areaOffsetX) / m_areaScaleX, (in.y - m_areaOffsetY) / m_areaScaleY);
}

// Adds the window's origin first, then applies the full-screen scale and offset.
void cGraphics::sceneToScreen(const cVector2& in, cVector2& out)
{
    cRect window;
    out = in;
    if (getWindowRect(window) != nullptr)
        out = cVector2(in.x + window.minX, in.y + window.minY);
    if (m_fullscreen)
        out = cVector2(out.x * m_areaScaleX + m_areaOffsetX, out.y * m_areaScaleY + m_areaOffsetY);
}

void cGraphics::areaOf(int& width, int& height, float& offsetX, float& offsetY) const
{
    width = m_areaWidth;
    height = m_areaHeight;
    offsetX = m_areaOffsetX;
    offsetY = m_areaOffsetY;
}

// An empty or inverted area means the whole back buffer; otherwise it is clamped to the buffer.
// Pixels stay 4-byte BGRA, copied row by row. Example: (100, 50)-(300, 150) gives 200x100.
bool cGraphics::saveScreenshot(const std::u16string& fileName, const cRect& area)
{
    std::vector<uint8_t> bgra;
    uint32_t width = 0, height = 0;
    if (!m_device->readBackBuffer(bgra, width, height) || width == 0 || height == 0)
        return false;
    int x0 = 0, y0 = 0, x1 = int(width), y1 = int(height);
    if (area.maxX > area.minX && area.maxY > area.minY) {
        x0 = std::clamp(int(area.minX), 0, int(width));
        y0 = std::clamp(int(area.minY), 0, int(height));
        x1 = std::clamp(int(area.maxX), x0, int(width));
        y1 = std::clamp(int(area.maxY), y0, int(height));
    }
    if (x1 <= x0 || y1 <= y0)
        return false;
    std::vector<uint8_t> part;
    part.reserve(size_t(x1 - x0) * size_t(y1 - y0) * 4);
    for (int y = y0; y < y1; ++y) {
        const uint8_t* row = bgra.data() + (size_t(y) * width + size_t(x0)) * 4;
        part.insert(part.end(), row, row + size_t(x1 - x0) * 4);
    }
    bool ok = writePng(wideToUtf8(fileName), part.data(), uint32_t(x1 - x0), uint32_t(y1 - y0));
    if (!ok)
        graphicsDebugPrint("(EE) cannot write screenshot " + wideToUtf8(fileName));
    return ok;
}

uint32_t cGraphics::addTextureMemory(int bytes)
{
    // Keeps an unsigned running total of bytes and returns it after the addition.
    m_textureMemory += uint32_t(bytes);
    return m_textureMemory;
}

void cGraphics::removeTextureMemory(int bytes)
{
    m_textureMemory -= uint32_t(bytes);
}

} // namespace Engine
