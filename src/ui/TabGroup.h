// Tab buttons paired with the pages they show inside one container: the
// selected tab's button shows its pressed state (state group 1) and its page
// is active; every other tab is released (state 0) and its page inactive. The
// pairs are declared in the container's layout: each page element carries a
// "trigger" attribute naming its tab button.
#pragma once

#include <string>
#include <vector>

namespace Engine
{
class cXML;
}

class guiButton;
class guiUnion;

struct sTabEntry {
    std::string m_buttonName;
    std::string m_pageName;
    guiButton* m_button = nullptr;
    guiUnion* m_page = nullptr;
};

// The "not found" answer of the toolkit's name lookups.
const std::string& getEmptyString();

struct sTabGroup {
    // One entry per child element of node with "trigger"; false (logged) when
    // a declared page is not a container's child: that tab is left out.
    bool load(guiUnion* container, const Engine::cXML* node);
    const std::string& getPageName(const std::string& buttonName) const;
    const std::string& getButtonName(const std::string& pageName) const;
    void setTabVisible(const std::string& pageName, bool visible);
    void selectPage(const std::string& pageName, bool withCaptions);

    std::vector<sTabEntry> m_entries;
};
