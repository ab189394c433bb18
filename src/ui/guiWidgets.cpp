/*
 * Calls each widget family's registerElements in turn, filling the factory table that container
 * layouts create their children from; this must run before any layout is loaded, or create returns
 * null for every element name.
 */
#include "ui/guiWidgets.h"

#include "ui/AnimatedText.h"
#include "ui/ParticleEffect.h"
#include "ui/RadialProgressBar.h"
#include "ui/guiAnimation.h"
#include "ui/guiButton.h"
#include "ui/guiButtonEx.h"
#include "ui/guiCheckBox.h"
#include "ui/guiImage.h"
#include "ui/guiList.h"
#include "ui/guiMultiText.h"
#include "ui/guiProgressBar.h"
#include "ui/guiScissors.h"
#include "ui/guiSlider.h"
#include "ui/guiText.h"
#include "ui/guiTiledImage.h"

void registerGuiWidgets()
{
    // The order matters only if two families register one element name: the later call replaces
    // the earlier entry.
    guiButton::registerElements();
    guiButtonEx::registerElements();
    guiCheckBox::registerElements();
    guiImage::registerElements();
    guiAnimation::registerElements();
    guiText::registerElements();
    guiMultiText::registerElements();
    guiTiledImage::registerElements();
    cGuiScissors::registerElements();
    cAnimatedText::registerElements();
    guiSlider::registerElements();
    guiList::registerElements();
    guiProgressBar::registerElements();
    cRadialProgressBar::registerElements();
    cParticleEffect::registerElements();
}
