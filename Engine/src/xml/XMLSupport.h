// The engine services the XML document leans on: the program-wide last-error text,
// the debug-print sink, the text-to-value conversions and the colour and vector
// types. Each comes from its own engine header; while a header is not yet in the
// tree, a minimal stand-in with the same name and behaviour takes its place here, so
// the document never carries a second definition once the real one exists.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#if __has_include("Log.h")
#include "Log.h"
#define ZD_XML_HAS_LOG 1
#else
namespace Engine {
std::string& getLogText();
} // namespace Engine
#endif

#if __has_include("Platform.h")
#include "Platform.h"
#define ZD_XML_HAS_PLATFORM 1
#else
namespace Engine {
void debugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
void debugPrintString(const std::string& text);
} // namespace Engine
#endif

#if __has_include("Math.h")
#include "Math.h"
#else
namespace Engine {

struct cVector2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct cColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    cColor() = default;
    // Packed 0xAARRGGBB, each byte scaled by the float 1/255.
    explicit cColor(uint32_t argb)
        : r(static_cast<float>((argb >> 16) & 0xFF) * kByteScale),
          g(static_cast<float>((argb >> 8) & 0xFF) * kByteScale),
          b(static_cast<float>(argb & 0xFF) * kByteScale),
          a(static_cast<float>((argb >> 24) & 0xFF) * kByteScale)
    {
    }

private:
    static constexpr float kByteScale = 0.003921569f;
};

} // namespace Engine
#endif

#if __has_include("Conversions.h")
#include "Conversions.h"
#else
namespace Engine {
// Text-to-value readers: the output keeps its value when the text holds no value of
// the type, so callers pass their default in.
int& fromWString(int& out, const std::u16string& text);
unsigned int& fromWString(unsigned int& out, const std::u16string& text);
long& fromWString(long& out, const std::u16string& text);
unsigned long& fromWString(unsigned long& out, const std::u16string& text);
long long& fromWString(long long& out, const std::u16string& text);
float& fromWString(float& out, const std::u16string& text);
double& fromWString(double& out, const std::u16string& text);
bool& fromWString(bool& out, const std::u16string& text);
cVector2& fromWString(cVector2& out, const std::u16string& text);
} // namespace Engine
#endif

namespace Engine {

// Every diagnostic line of the XML code ("(EE) ...", "(WW) ...") passes through here
// on its way to the debug-print sink; an observer, when set, sees each line too.
void xmlDiagnostic(const std::string& line);
void setXMLDiagnosticObserver(std::function<void(const std::string&)> observer);

} // namespace Engine
