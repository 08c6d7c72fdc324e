// libFuzzer entry point for the page-file loader, replay and saving. Any input must either
// load, replay and save or fail with an exception of the library; the sanitizers catch
// the rest.
#include "output/KemFile.h"

#include "platform/app/GuiApplication.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Fonts of the replayed objects need the window-system application.
    static TGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TBytesStream in(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    static HDC dc = GdiCreateRecordingDC(TGdiDeviceInfo{});
    try {
        TKemFiler filer;
        filer.LoadFromStream(in);
        auto* file = static_cast<TKemKemFile*>(filer.KemFile());
        for (int page = 1; page <= file->PageCount() && page <= 50; ++page)
            file->PlayPage(dc, page);
        TBytesStream saved;
        file->SaveToStream(saved);
    } catch (const Exception&) {
        // A page file refused with an error is a sound answer to bad input.
    }
    GdiClearRecordedCalls(dc);
    return 0;
}
