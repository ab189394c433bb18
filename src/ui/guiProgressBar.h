// A loading or progress bar: a container whose child image "progress" is cut
// to a percentage of its full width; an optional child "edge" follows the end
// of the cut. Built from the layout element "progress".
#pragma once

#include "ui/guiUnion.h"

class guiProgressBar : public guiUnion
{
  public:
    // Loaded from the node; the full width is the "progress" image's width.
    guiProgressBar(int id, const Engine::cXML* node);

    // Percent 0 to 100 by convention; other values are not clamped.
    void setProgress(float percent);
    int getProgress() const { return m_progress; }
    int getFullWidth() const { return m_fullWidth; }

    // Element name "progress".
    static void registerElements();

  private:
    int m_fullWidth = 0;
    int m_progress = 0;
};
