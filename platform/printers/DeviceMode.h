// The printer's device mode.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The printer's device mode: the settings a printer driver takes for a document or a page,
// in the platform's device-mode codes. A field counts only when its bit is in dmFields.

// Bits of dmFields.
inline constexpr uint32_t DM_ORIENTATION = 0x1;
inline constexpr uint32_t DM_PAPERSIZE = 0x2;
inline constexpr uint32_t DM_PAPERLENGTH = 0x4;
inline constexpr uint32_t DM_PAPERWIDTH = 0x8;
inline constexpr uint32_t DM_SCALE = 0x10;
inline constexpr uint32_t DM_COPIES = 0x100;
inline constexpr uint32_t DM_DEFAULTSOURCE = 0x200;
inline constexpr uint32_t DM_PRINTQUALITY = 0x400;
inline constexpr uint32_t DM_COLOR = 0x800;
inline constexpr uint32_t DM_DUPLEX = 0x1000;
inline constexpr uint32_t DM_YRESOLUTION = 0x2000;
inline constexpr uint32_t DM_TTOPTION = 0x4000;
inline constexpr uint32_t DM_COLLATE = 0x8000;
inline constexpr uint32_t DM_FORMNAME = 0x10000;

inline constexpr int16_t DMORIENT_PORTRAIT = 1;
inline constexpr int16_t DMORIENT_LANDSCAPE = 2;

// Paper codes; drivers number their own papers above DMPAPER_USER.
inline constexpr int16_t DMPAPER_LETTER = 1;
inline constexpr int16_t DMPAPER_TABLOID = 3;
inline constexpr int16_t DMPAPER_LEDGER = 4;
inline constexpr int16_t DMPAPER_LEGAL = 5;
inline constexpr int16_t DMPAPER_STATEMENT = 6;
inline constexpr int16_t DMPAPER_EXECUTIVE = 7;
inline constexpr int16_t DMPAPER_A3 = 8;
inline constexpr int16_t DMPAPER_A4 = 9;
inline constexpr int16_t DMPAPER_A5 = 11;
inline constexpr int16_t DMPAPER_B4 = 12;
inline constexpr int16_t DMPAPER_B5 = 13;
inline constexpr int16_t DMPAPER_ENV_10 = 20;
inline constexpr int16_t DMPAPER_ENV_DL = 27;
inline constexpr int16_t DMPAPER_ENV_C5 = 28;
inline constexpr int16_t DMPAPER_A2 = 66;
inline constexpr int16_t DMPAPER_A6 = 70;
inline constexpr int16_t DMPAPER_USER = 256;

// Bin codes; drivers number their own bins above DMBIN_USER.
inline constexpr int16_t DMBIN_UPPER = 1;
inline constexpr int16_t DMBIN_LOWER = 2;
inline constexpr int16_t DMBIN_MIDDLE = 3;
inline constexpr int16_t DMBIN_MANUAL = 4;
inline constexpr int16_t DMBIN_ENVELOPE = 5;
inline constexpr int16_t DMBIN_ENVMANUAL = 6;
inline constexpr int16_t DMBIN_AUTO = 7;
inline constexpr int16_t DMBIN_TRACTOR = 8;
inline constexpr int16_t DMBIN_SMALLFMT = 9;
inline constexpr int16_t DMBIN_LARGEFMT = 10;
inline constexpr int16_t DMBIN_LARGECAPACITY = 11;
inline constexpr int16_t DMBIN_CASSETTE = 14;
inline constexpr int16_t DMBIN_FORMSOURCE = 15;
inline constexpr int16_t DMBIN_USER = 256;

// Print quality: negative codes, or a positive resolution in dots per inch.
inline constexpr int16_t DMRES_DRAFT = -1;
inline constexpr int16_t DMRES_LOW = -2;
inline constexpr int16_t DMRES_MEDIUM = -3;
inline constexpr int16_t DMRES_HIGH = -4;

inline constexpr int16_t DMCOLOR_MONOCHROME = 1;
inline constexpr int16_t DMCOLOR_COLOR = 2;

inline constexpr int16_t DMDUP_SIMPLEX = 1;
inline constexpr int16_t DMDUP_VERTICAL = 2;   // long-edge binding
inline constexpr int16_t DMDUP_HORIZONTAL = 3; // short-edge binding

inline constexpr int16_t DMTT_BITMAP = 1;
inline constexpr int16_t DMTT_DOWNLOAD = 2;
inline constexpr int16_t DMTT_SUBDEV = 3;
inline constexpr int16_t DMTT_DOWNLOAD_OUTLINE = 4;

inline constexpr int16_t DMCOLLATE_FALSE = 0;
inline constexpr int16_t DMCOLLATE_TRUE = 1;

// The form-name field holds this many characters including its terminator.
inline constexpr int CCHFORMNAME = 32;

struct TDeviceMode {
    uint32_t dmFields = 0;
    int16_t dmOrientation = 0;
    int16_t dmPaperSize = 0;
    int16_t dmPaperLength = 0; // tenths of a millimetre
    int16_t dmPaperWidth = 0;  // tenths of a millimetre
    int16_t dmScale = 0;       // percent
    int16_t dmCopies = 0;
    int16_t dmDefaultSource = 0;
    int16_t dmPrintQuality = 0;
    int16_t dmColor = 0;
    int16_t dmDuplex = 0;
    int16_t dmYResolution = 0;
    int16_t dmTTOption = 0;
    int16_t dmCollate = 0;
    std::array<char16_t, CCHFORMNAME> dmFormName{};

    // The form name up to its terminator.
    QString FormName() const;
    // Stores a name, cut to CCHFORMNAME - 1 characters so that the terminator always fits.
    void SetFormName(const QString& name);

    bool Has(uint32_t field) const { return (dmFields & field) != 0; }

    bool operator==(const TDeviceMode&) const = default;
};
