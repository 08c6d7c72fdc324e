/*
 * Checks LoadStr lookups by numeric identifier: entries present without registration, empty
 * results for unknown identifiers, and RegisterStringTable adding entries and replacing existing
 * ones.
 */
#include "platform/rtl/StringTable.h"

#include <gtest/gtest.h>

TEST(StringTable, BuiltInEntries)
{
    EXPECT_EQ(LoadStr(56405), QStringLiteral("The printer is busy, please wait."));
    EXPECT_EQ(LoadStr(56406), QStringLiteral("Could not run report, Error: 60655"));
}

TEST(StringTable, UnknownIdentifiersAreEmpty)
{
    for (int id : {0, -1, 56399, 99999})
        EXPECT_TRUE(LoadStr(id).isEmpty()) << id;
}

TEST(StringTable, RegistrationAddsAndReplaces)
{
    RegisterStringTable({{1001, u"First \u00e9"}, {1002, u"Second"}});
    EXPECT_EQ(LoadStr(1001), QStringLiteral("First \u00e9"));
    EXPECT_EQ(LoadStr(1002), QStringLiteral("Second"));
    // A later registration overrides only the identifiers it lists, and a null text yields an
    // empty string.
    RegisterStringTable({{1002, u"Replaced"}, {1003, nullptr}});
    EXPECT_EQ(LoadStr(1002), QStringLiteral("Replaced"));
    EXPECT_EQ(LoadStr(1001), QStringLiteral("First \u00e9"));
    EXPECT_TRUE(LoadStr(1003).isEmpty());
}
