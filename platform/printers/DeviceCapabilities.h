// What a printer can do, as the device-capabilities queries answer it.
#pragma once

#include "platform/printers/PrinterBackend.h"

#include <QPoint>
#include <QStringList>
#include <vector>

// Device capabilities of an installed printer, asked of its driver on every call.
inline constexpr int DC_PAPERS = 2;
inline constexpr int DC_PAPERSIZE = 3;
inline constexpr int DC_BINS = 6;
inline constexpr int DC_DUPLEX = 7;
inline constexpr int DC_BINNAMES = 12;
inline constexpr int DC_ENUMRESOLUTIONS = 13;
inline constexpr int DC_PAPERNAMES = 16;
inline constexpr int DC_COPIES = 18;
inline constexpr int DC_COLLATE = 22;

// Width of one bin name and one paper name: a longer name is cut to it.
inline constexpr int CCHBINNAME = 24;
inline constexpr int CCHPAPERNAME = 64;

// What a list capability returns: paper and bin codes (Words), paper sizes in tenths of a
// millimetre (Points), paper and bin names (Names) or resolutions.
struct TCapabilityOutput {
    std::vector<uint16_t> Words;
    std::vector<QPoint> Points;
    QStringList Names;
    std::vector<TPrinterResolution> Resolutions;
};

// The number of entries of a list capability, filling Output when it is given; for DC_DUPLEX
// and DC_COLLATE 1 or 0, for DC_COPIES the most copies; -1 for a capability not listed above.
// An unknown printer raises EPrinter.
int DeviceCapabilities(const QString& device, int capability, TCapabilityOutput* output = nullptr);
