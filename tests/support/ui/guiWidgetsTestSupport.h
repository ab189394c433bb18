// Helpers shared by the widget tests: layouts parsed from text, a pointer the
// widget managers read instead of the input service, the trace (debug lines
// and sounds) read back, the named-sound table over a fake audio device, and a
// world of data files, resources, fonts and a graphics device with its renderer.
#pragma once

#include "support/common/RendererTestSupport.h"
#include "support/graphics/ImageTestPictures.h"
#include "support/resource/ResourceTestSupport.h"
#include "support/sound/SoundFixtures.h"
#include "support/ui/GuiTestSupport.h"

#include "Trace.h"
#include "common/gfxSprite.h"
#include "graphics/Font.h"
#include "graphics/Texture.h"
#include "logic/EngineResources.h"
#include "sound/SoundLibrary.h"
#include "sound/SoundManager.h"
#include "system/GameSoundManager.h"
#include "ui/guiInput.h"
#include "xml/XML.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace widgetTest
{

// The document node is the top element itself. One function with the widget
// tests' other helpers, so files of both kinds compile together.
using zdtest::gui::parseXml;

// The primary pointer as the widget managers see it, moved by the test.
class cPointer
{
  public:
    cPointer() { setPointerSource(&cPointer::read); }
    ~cPointer()
    {
        setPointerSource(nullptr);
        s_down = false;
    }
    cPointer(const cPointer&) = delete;
    cPointer& operator=(const cPointer&) = delete;

    void press(float x, float y)
    {
        s_at = Engine::cVector2(x, y);
        s_down = true;
    }
    void moveTo(float x, float y) { s_at = Engine::cVector2(x, y); }
    void release() { s_down = false; }

  private:
    static bool read(Engine::cVector2* position)
    {
        if (s_down && position != nullptr)
            *position = s_at;
        return s_down;
    }
    static inline bool s_down = false;
    static inline Engine::cVector2 s_at;
};

// Every trace line of the test (debug texts, sounds) in a temporary file.
class cTrace
{
  public:
    cTrace() : m_path("/tmp/zd-widgets-" + std::to_string(getpid()) + ".trace")
    {
        Engine::traceOpen(m_path);
    }
    ~cTrace()
    {
        Engine::traceClose();
        std::remove(m_path.c_str());
    }
    cTrace(const cTrace&) = delete;
    cTrace& operator=(const cTrace&) = delete;

    std::string text() const
    {
        std::ifstream in(m_path);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Lines of that kind whose text contains the fragment.
    size_t count(const std::string& kind, const std::string& fragment) const
    {
        std::ifstream in(m_path);
        size_t n = 0;
        for (std::string line; std::getline(in, line);) {
            const size_t tab = line.find('\t');
            const size_t second = tab == std::string::npos ? tab : line.find('\t', tab + 1);
            if (second == std::string::npos)
                continue;
            if (line.compare(tab + 1, second - tab - 1, kind) == 0 &&
                line.find(fragment, second + 1) != std::string::npos)
                ++n;
        }
        return n;
    }
    bool has(const std::string& kind, const std::string& fragment) const
    {
        return count(kind, fragment) != 0;
    }

  private:
    std::string m_path;
};

// The sound manager over a fake device and the game's named-sound table with
// the names given, each a short generated WAVE file.
class cSounds
{
  public:
    explicit cSounds(const std::vector<std::string>& names)
    {
        std::string table = "<soundmanager><sounds>";
        for (const std::string& name : names) {
            m_files.add(name + ".wav",
                        zdtest::makeWave(1, 8000, 8, zdtest::toneSamples8(80, 8000, 440, 0.5)));
            table += "<s name=\"" + name + "\" soundfile=\"" + name + ".wav\"/>";
        }
        table += "</sounds></soundmanager>";
        Engine::setSoundLibrary(&m_library);
        m_sound = std::make_unique<Engine::cSoundManager>();
        const Engine::cXML document(table.c_str(), table.size());
        m_table = std::make_unique<cGameSoundManager>(document);
    }
    ~cSounds()
    {
        m_table.reset();
        m_sound.reset();
        Engine::setSoundLibrary(nullptr);
    }
    cSounds(const cSounds&) = delete;
    cSounds& operator=(const cSounds&) = delete;

  private:
    zdtest::cUseFakeAudio m_audio;
    zdtest::cMemorySoundFiles m_files;
    Engine::cSoundCache m_library;
    std::unique_ptr<Engine::cSoundManager> m_sound;
    std::unique_ptr<cGameSoundManager> m_table;
};

// The bytes of a font file whose printable ASCII characters (33 to 126) all
// show the whole texture and advance by its width: with an 8 x 8 white
// texture every character is an 8 x 8 block standing on the pen line.
inline std::string blockFontFile()
{
    std::string bytes;
    auto put32 = [&bytes](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&bytes](uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
    auto putF = [&bytes](float v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    put32(Engine::kFontMagic);
    put32(1);
    put16(33);
    put16(126);
    put16(0);
    put32(94);
    for (int i = 0; i < 94; ++i) {
        putF(0.0f); // left u
        putF(0.0f); // first v: the bottom edge, on the pen line
        putF(1.0f); // right u
        putF(1.0f); // second v: the top edge
        putF(1.0f); // advance: the whole texture width
    }
    return bytes;
}

inline std::string pngBytes(uint32_t w, uint32_t h, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    const std::vector<uint8_t> png = testPictures::solidPng(w, h, r, g, b, a);
    return {png.begin(), png.end()};
}

// Data files, the file and resource managers with the engine's real loaders,
// sprites that take their textures from the resource manager, and a graphics
// device (recording null device, or OpenGL offscreen) with its renderer.
// Files are added before start(). "fonts/block.fnt" with "fonts/block.png"
// (8 x 8 white) is always there.
class cWidgetWorld
{
  public:
    explicit cWidgetWorld(bool offscreen = false) : m_renderer(4096, offscreen)
    {
        addFile("fonts/block.fnt", blockFontFile());
        addFile("fonts/block.png", pngBytes(8, 8, 255, 255, 255, 255));
    }
    ~cWidgetWorld()
    {
        gfxSprite::setTextureSource({});
        Engine::disconnectEngineResources();
    }
    cWidgetWorld(const cWidgetWorld&) = delete;
    cWidgetWorld& operator=(const cWidgetWorld&) = delete;

    void addFile(const std::string& name, const std::string& bytes)
    {
        m_files.writeData(name, bytes);
    }
    void start()
    {
        m_files.start();
        Engine::connectEngineResources();
        Engine::cResourceManager* resources = m_files.resources.get();
        gfxSprite::setTextureSource({[resources](const std::string& name) {
                                         return resources->getTexture<Engine::cTexture>(name);
                                     },
                                     nullptr});
    }
    gfxRenderer* renderer() { return m_renderer.renderer; }
    Engine::platform::gpu::iRecordingDevice& recorder() { return m_renderer.recorder(); }
    Engine::cResourceManager& resources() { return *m_files.resources; }
    const std::string& dataFolder() const { return m_files.data; }

  private:
    rendererTest::cRendererFixture m_renderer;
    resTest::cResourceWorld m_files;
};

// The quads drawn through the recording device from construction on, with
// the states each draw ran with.
struct sDrawnQuad {
    // Top-left and bottom-right corners as drawn (y may grow upward for glyphs).
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    uint32_t color = 0;
    const Engine::platform::gpu::sDrawRecord* draw = nullptr;
};

class cDrawCapture
{
  public:
    cDrawCapture(gfxRenderer& renderer, Engine::platform::gpu::iRecordingDevice& device)
        : m_renderer(renderer), m_device(device)
    {
        m_renderer.flush();
        m_device.setCaptureVertices(true);
        m_device.clearRecords();
    }
    ~cDrawCapture() { m_device.setCaptureVertices(false); }
    cDrawCapture(const cDrawCapture&) = delete;
    cDrawCapture& operator=(const cDrawCapture&) = delete;

    // Flushes the renderer, then reads every draw: six vertices per quad.
    std::vector<sDrawnQuad> quads()
    {
        m_renderer.flush();
        std::vector<sDrawnQuad> out;
        for (const auto& record : m_device.draws()) {
            const size_t count = record.vertices.size() / sizeof(gfxVertex);
            const auto* v = reinterpret_cast<const gfxVertex*>(record.vertices.data());
            for (size_t i = 0; i + 5 < count; i += 6)
                out.push_back({v[i].x, v[i].y, v[i + 5].x, v[i + 5].y, v[i].color, &record});
        }
        return out;
    }

  private:
    gfxRenderer& m_renderer;
    Engine::platform::gpu::iRecordingDevice& m_device;
};

} // namespace widgetTest
