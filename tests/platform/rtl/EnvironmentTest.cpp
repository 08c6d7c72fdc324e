/*
 * Tests GetEnvironmentVariable against variables that are set and removed around the test, with
 * the value decoded as UTF-8.
 */
#include "platform/rtl/Environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(Environment, GetEnvironmentVariable)
{
    ::setenv("KEM_TEST_VARIABLE", "caf\xc3\xa9 value", 1);
    ::setenv("KEM_TEST_EMPTY", "", 1);
    ::unsetenv("KEM_TEST_UNSET");
    EXPECT_EQ(GetEnvironmentVariable("KEM_TEST_VARIABLE"), QStringLiteral("caf\u00e9 value"));
    // An empty value reads the same as an unset one. Names that are empty or contain '=' or a NUL
    // give an empty string.
    EXPECT_EQ(GetEnvironmentVariable("KEM_TEST_EMPTY"), QString());
    EXPECT_EQ(GetEnvironmentVariable("KEM_TEST_UNSET"), QString());
    EXPECT_EQ(GetEnvironmentVariable(""), QString());
    EXPECT_EQ(GetEnvironmentVariable("KEM_TEST_VARIABLE=x"), QString());
    EXPECT_EQ(GetEnvironmentVariable(QStringLiteral("KEM_TEST_VARIABLE") + QChar(0) + "X"), QString());
    ::unsetenv("KEM_TEST_VARIABLE");
    ::unsetenv("KEM_TEST_EMPTY");
}
