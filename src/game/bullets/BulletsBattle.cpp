/*
 * Holds the single battle that guns and projectiles reach through getBulletsBattle once
 * setBulletsBattle has stored it. Also provides the per-unit list lookup and developer overlay
 * messages.
 */
#include "game/bullets/BulletsBattle.h"

#include "common/gfxDeveloperMode.h"
#include "common/gfxRenderer.h"

#include <cstdarg>
#include <cstdio>

namespace
{
iBulletsBattle* s_battle = nullptr;
}

float perUnitValue(const std::vector<float>* values, int unitId)
{
    if (values == nullptr || values->empty() || unitId < 0)
        return 0.0f;
    // For example, with three values, unit id 4 reads index 1.
    return (*values)[size_t(unitId) % values->size()];
}

iBulletsBattle* getBulletsBattle()
{
    return s_battle;
}

void setBulletsBattle(iBulletsBattle* battle)
{
    s_battle = battle;
}

void devMessage(const char* format, ...)
{
    gfxDeveloperMode* developer = gfxRenderer::getDeveloperMode();
    if (developer == nullptr || !developer->isEnabled() || !developer->isShown(0))
        return;
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    developer->addMessage(0, "%s", text);
}
