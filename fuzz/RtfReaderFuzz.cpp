// libFuzzer entry for the rich-text reader and the range layout over what it read.
#include "platform/gdi/GdiDevice.h"
#include "platform/text/RichEdit.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TRichEditText edit;
    edit.LoadRtf(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    static HDC dc = GdiCreateRecordingDC(GdiScreenDeviceInfo());
    const int length = edit.GetTextLengthEx({GTL_PRECISE, 0});
    FORMATRANGE fr;
    fr.hdc = fr.hdcTarget = dc;
    LONG from = 0;
    while (from < length) {
        fr.rc = fr.rcPage = RECT{0, 0, 2880, 1440};
        fr.chrg = {from, -1};
        LONG next = edit.FormatRange(true, &fr);
        if (next <= from)
            std::abort(); // a range that does not advance would loop a paginating caller
        from = next;
    }
    GdiClearRecordedCalls(dc);
    return 0;
}
