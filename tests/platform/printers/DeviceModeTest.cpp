/*
 * Checks that SetFormName keeps at most 31 characters of a name, fully replaces an earlier longer
 * name, and in each case leaves a zero as the last element of dmFormName.
 */
#include "platform/printers/DeviceMode.h"

#include <gtest/gtest.h>

TEST(DeviceMode, FormNameKeepsRoomForItsTerminator)
{
    struct Case {
        QString Given;
        QString Kept;
    };
    const Case cases[] = {
        {"", ""},
        {"A4", "A4"},
        {QString(31, u'x'), QString(31, u'x')},
        {QString(32, u'y'), QString(31, u'y')},
        {QString(200, u'z'), QString(31, u'z')},
    };
    for (const Case& c : cases) {
        TDeviceMode mode;
        mode.SetFormName(QStringLiteral("previous name"));
        mode.SetFormName(c.Given);
        EXPECT_EQ(mode.FormName(), c.Kept);
        EXPECT_EQ(mode.dmFormName.back(), u'\0');
    }
}
