// A bar whose "progress" image is cut to a percentage of its full width,
// optionally clipped by a "mask" child (drawn only into the stencil) and
// followed by an "edge" child that moves to the end of the filled part. An
// "effect" child (a particle effect with a mask) has its mask cut with the
// image, so its particles show over the filled part only.
// Element "progress"; the child "progress" (an image) is required.
//
// Percentages are clamped to 0..100: the image is never asked for more than
// its picture nor for a negative width.
#pragma once

#include "ui/guiUnion.h"

class guiImage;

class guiProgressBar : public guiUnion
{
  public:
    // Loaded from the parent's child of that name, or from the parent itself
    // when no name is given or the child is missing.
    guiProgressBar(int id, const Engine::cXML* parent, const char* childName);

    void draw() override;
    void reloadResources() override;

    void setProgress(int percent);
    int getProgress() const { return m_progress; }
    // Whether the required "progress" image was there.
    bool isValid() const { return m_image != nullptr; }
    int getFullWidth() const { return m_fullWidth; }

    // Element name "progress": a bar without its image is not created.
    static void registerElements();

  private:
    int m_fullWidth = 0;
    guiObject* m_mask = nullptr;
    guiImage* m_image = nullptr;
    int m_progress = 0;
};
