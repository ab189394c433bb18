// Tab groups (see TabGroup.h).
#include "ui/TabGroup.h"

#include "Platform.h"
#include "TextConversions.h"
#include "ui/guiButton.h"
#include "ui/guiUnion.h"
#include "xml/XML.h"

const std::string& getEmptyString()
{
    // The string is a function-local static, so the returned reference stays valid after the
    // lookup returns.
    static const std::string empty;
    return empty;
}

bool sTabGroup::load(guiUnion* container, const Engine::cXML* node)
{
    if (container == nullptr || node == nullptr)
        return false;
    bool complete = true;
    for (const auto& [elementName, child] : node->children()) {
        // Children without "trigger" are not tabs and are skipped.
        if (!child->getAttributes().contains("trigger"))
            continue;
        sTabEntry entry;
        entry.m_buttonName = wideToUtf8(child->getAttribute("trigger"));
        const std::u16string& tag = child->getAttribute("tag");
        // The page name is "tag" when given, otherwise the element's own name.
        entry.m_pageName = tag.empty() ? elementName : wideToUtf8(tag);
        // dynamic_cast leaves the pointer null when the named child is missing or of another type.
        // A null button is allowed; only the page is required.
        entry.m_button = dynamic_cast<guiButton*>(container->getChild(entry.m_buttonName));
        entry.m_page = dynamic_cast<guiUnion*>(container->getChild(entry.m_pageName));
        if (entry.m_page == nullptr) {
            Engine::debugPrint("(EE) Tab page '%s' is missing.", entry.m_pageName.c_str());
            complete = false;
            // Later tabs are still loaded; the result only reports that a tab was left out.
            continue;
        }
        m_entries.push_back(std::move(entry));
    }
    return complete;
}

const std::string& sTabGroup::getPageName(const std::string& buttonName) const
{
    // The first match wins, and unknown names get the shared empty string.
    for (const sTabEntry& entry : m_entries)
        if (entry.m_buttonName == buttonName)
            return entry.m_pageName;
    return getEmptyString();
}

const std::string& sTabGroup::getButtonName(const std::string& pageName) const
{
    for (const sTabEntry& entry : m_entries)
        if (entry.m_pageName == pageName)
            return entry.m_buttonName;
    return getEmptyString();
}

void sTabGroup::setTabVisible(const std::string& pageName, bool visible)
{
    for (sTabEntry& entry : m_entries) {
        if (entry.m_pageName != pageName)
            continue;
        // Only the first entry with that page is touched. Its button is disabled as well as hidden
        // so it cannot be clicked, and the page itself is not changed.
        if (entry.m_button != nullptr) {
            entry.m_button->setVisible(visible);
            entry.m_button->setEnable(visible);
        }
        return;
    }
}

void sTabGroup::selectPage(const std::string& pageName, bool withCaptions)
{
    for (sTabEntry& entry : m_entries) {
        // A name that matches no entry releases every button and deactivates every page.
        const bool selected = entry.m_pageName == pageName;
        if (entry.m_button != nullptr) {
            entry.m_button->setState(selected ? 1 : 0);
            if (withCaptions)
                entry.m_button->showCaption(selected ? 1 : 0);
        }
        if (entry.m_page != nullptr)
            entry.m_page->setActive(selected);
    }
}
