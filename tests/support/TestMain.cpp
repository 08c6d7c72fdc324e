#include "platform/app/ScriptedDialogs.h"
#include "platform/rtl/FormatSettings.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test program runs inside one application object on the offscreen platform,
// so fonts, images and widgets behave as in the product. Formatting and parsing use
// fixed US-English settings, whatever the machine's locale.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    SetFormatSettings(TFormatSettings::USEnglish());
    // No test may block on a real dialog: questions nobody scripted fail at once.
    TScriptedDialogs dialogs;
    return RUN_ALL_TESTS();
}
