// What a printer can do, as the device-capabilities queries answer it.
#include "platform/printers/DeviceCapabilities.h"

#include "platform/printers/Printers.h"

// Capabilities are fetched afresh through Printer().CapabilitiesOf on every call. The list cases
// append to Output without clearing it, so a reused output keeps its earlier entries. The count is
// returned whether or not Output is given, so a caller can pass null first to learn the size.
int DeviceCapabilities(const QString& device, int capability, TCapabilityOutput* output)
{
    const TPrinterCapabilities caps = Printer().CapabilitiesOf(device);
    switch (capability) {
    case DC_PAPERS:
        if (output)
            for (const TPrinterPaper& p : caps.Papers)
                output->Words.push_back(uint16_t(p.Code));
        return int(caps.Papers.size());
    case DC_PAPERNAMES:
        if (output)
            for (const TPrinterPaper& p : caps.Papers)
                output->Names << p.Name.left(CCHPAPERNAME);
        return int(caps.Papers.size());
    case DC_PAPERSIZE:
        if (output)
            for (const TPrinterPaper& p : caps.Papers)
                output->Points.push_back(QPoint(p.Size.width(), p.Size.height()));
        return int(caps.Papers.size());
    case DC_BINS:
        if (output)
            for (const TPrinterBin& b : caps.Bins)
                output->Words.push_back(uint16_t(b.Code));
        return int(caps.Bins.size());
    case DC_BINNAMES:
        if (output)
            for (const TPrinterBin& b : caps.Bins)
                output->Names << b.Name.left(CCHBINNAME);
        return int(caps.Bins.size());
    case DC_ENUMRESOLUTIONS:
        if (output)
            output->Resolutions.insert(output->Resolutions.end(), caps.Resolutions.begin(), caps.Resolutions.end());
        return int(caps.Resolutions.size());
    case DC_DUPLEX: return caps.Duplex ? 1 : 0;
    // This is the plain maximum rather than a count of entries, and Output is left untouched.
    case DC_COPIES: return caps.MaxCopies;
    case DC_COLLATE: return caps.Collate ? 1 : 0;
    // An unlisted code returns -1 and fills nothing.
    default: return -1;
    }
}
