// A data file's attribute is read as written; a value written as a child
// element of that name reads as absent and is reported once per file and key.
#include "common/DataAttribute.h"

#include "support/ui/GuiTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include <gtest/gtest.h>

TEST(DataAttribute, AValueWrittenAsAChildElementIsReportedOncePerFileAndKey)
{
    struct sCase {
        const char* element;
        const char16_t* value;
        size_t warnings; // over three readings
    };
    const sCase cases[] = {
        {R"(<archer buy_effect="appearance_star"/>)", u"appearance_star", 0},
        {R"(<archer/>)", u"", 0},
        {R"(<archer><buy_effect>appearance_star</buy_effect></archer>)", u"", 1},
        {R"(<archer><buy_effect name="appearance_star"/></archer>)", u"", 1},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.element);
        clearDataAttributeReports();
        widgetTest::cTrace trace;
        const auto element = zdtest::gui::parseXml(c.element);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dataAttribute(*element, "buy_effect", "game/towers.xml"), c.value);
        EXPECT_EQ(trace.count("debug", "(WW) game/towers.xml: \"buy_effect\" is written as a child "
                                       "element"),
                  c.warnings)
            << trace.text();
        // Another file or key is told apart.
        dataAttribute(*element, "buy_effect", "game/other.xml");
        EXPECT_EQ(trace.count("debug", "game/other.xml"), c.warnings) << trace.text();
    }
}
