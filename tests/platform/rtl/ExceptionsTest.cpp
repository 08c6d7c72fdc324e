/*
 * Tests the Exception base, which keeps a QString message and hands out its UTF-8 bytes through
 * what(), and checks that derived kinds are caught through their bases.
 */
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

TEST(Exceptions, MessageIsKeptAndExposedAsUtf8)
{
    const Exception e(QStringLiteral("Gr\u00fc\u00dfe"));
    EXPECT_EQ(e.Message(), QStringLiteral("Gr\u00fc\u00dfe"));
    EXPECT_STREQ(e.what(),
        "Gr\xc3\xbc\xc3\x9f"
        "e");
}

TEST(Exceptions, HierarchyLetsHandlersCatchByKind)
{
    // EReadError and EFOpenError must both be caught as EStreamError.
    EXPECT_THROW(throw EReadError(QString::fromLatin1(SReadError)), EStreamError);
    EXPECT_THROW(throw EFOpenError(QStringLiteral("x")), EStreamError);
    EXPECT_THROW(Abort(), EAbort);
    try {
        Abort();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Operation aborted"));
    }
}
