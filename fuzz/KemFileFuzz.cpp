// libFuzzer entry point for the page-file loader and replay. Any input must either load
// and replay or fail with an exception of the library; the sanitizers catch the rest.
#include "output/KemFile.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TBytesStream in(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    HDC dc = GdiCreateRecordingDC(TGdiDeviceInfo{});
    try {
        TKemFiler filer;
        filer.LoadFromStream(in);
        auto* file = static_cast<TKemKemFile*>(filer.KemFile());
        for (int page = 1; page <= file->PageCount() && page <= 50; ++page)
            file->PlayPage(dc, page);
    } catch (const Exception&) {
    }
    DeleteDC(dc);
    return 0;
}
