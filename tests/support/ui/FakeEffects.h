// An effects manager for widget tests: it knows the one effect "sparks" and
// writes what its emitters are asked to do into a shared log.
#pragma once

#include "ui/guiButtonParticles.h"

#include <string>
#include <vector>

namespace zdtest::gui
{

class cFakeEmitter final : public cEmitter
{
  public:
    explicit cFakeEmitter(std::vector<std::string>& log) : m_log(log) {}
    ~cFakeEmitter() override { m_log.push_back("deleted"); }
    void update(float) override {}
    void restart() override { m_log.push_back("restart"); }
    void draw(int count) override { m_log.push_back("draw " + std::to_string(count)); }
    void reloadResources() override { m_log.push_back("reload"); }
    void setOrigin(const Engine::cVector2& origin) override
    {
        m_log.push_back("origin " + std::to_string(int(origin.x)) + " " +
                        std::to_string(int(origin.y)));
    }

  private:
    std::vector<std::string>& m_log;
};

class cFakeEffects final : public cExplodingManager
{
  public:
    cEmitter* createEmitter(const std::string& name, const Engine::cVector2* position) override
    {
        std::string line = "create " + name;
        if (position != nullptr)
            line +=
                " at " + std::to_string(int(position->x)) + " " + std::to_string(int(position->y));
        log.push_back(line);
        return name == "sparks" ? new cFakeEmitter(log) : nullptr;
    }
    void flushParticles() override { log.push_back("flush"); }

    std::vector<std::string> log;
};

// Installs the fake as the manager widgets reach, for one scope.
class cScopedFakeEffects
{
  public:
    cScopedFakeEffects() { setExplodingManager(&effects); }
    ~cScopedFakeEffects() { setExplodingManager(nullptr); }
    cScopedFakeEffects(const cScopedFakeEffects&) = delete;
    cScopedFakeEffects& operator=(const cScopedFakeEffects&) = delete;

    cFakeEffects effects;
};

} // namespace zdtest::gui
