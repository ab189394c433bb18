#include "ui/guiWidgets.h"

#include "ui/guiAnimation.h"
#include "ui/guiButton.h"
#include "ui/guiButtonEx.h"
#include "ui/guiCheckBox.h"
#include "ui/guiImage.h"
#include "ui/guiMultiText.h"
#include "ui/guiProgressBar.h"
#include "ui/guiText.h"
#include "ui/guiTiledImage.h"

void registerGuiWidgets()
{
    guiButton::registerElements();
    guiButtonEx::registerElements();
    guiCheckBox::registerElements();
    guiImage::registerElements();
    guiAnimation::registerElements();
    guiText::registerElements();
    guiMultiText::registerElements();
    guiTiledImage::registerElements();
    guiProgressBar::registerElements();
}
