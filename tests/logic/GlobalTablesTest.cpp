/*
 * Checks the delegate name constant and that emptyWString returns one shared, empty string.
 */
#include <gtest/gtest.h>

#include "GlobalTables.h"

TEST(GlobalTables, NamesAndSharedValues)
{
    EXPECT_EQ(logReportDelegateName, "log_report_delegate");
    const std::u16string& empty = emptyWString();
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(&empty, &emptyWString());
}
