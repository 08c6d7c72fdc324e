/*
 * Shared helpers for the GDI tests: a LOGFONTW builder, plus 0xRRGGBB colours that pixel reads are
 * compared with.
 */
#pragma once

#include "platform/gdi/GdiDevice.h"
#include "tests/support/ImageDC.h"
#include "tests/support/QStringPrinter.h"

inline LOGFONTW MakeLogFont(const char16_t* face, LONG height, LONG weight = FW_NORMAL, LONG escapement = 0)
{
    LOGFONTW log;
    log.lfHeight = height;
    log.lfWeight = weight;
    log.lfEscapement = escapement;
    log.lfQuality = NONANTIALIASED_QUALITY;
    /* Copies at most LF_FACESIZE - 1 characters of the face name. */
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i)
        log.lfFaceName[i] = face[i];
    return log;
}

inline constexpr QRgb Red = 0xFF0000;
inline constexpr QRgb Blue = 0x0000FF;
inline constexpr QRgb Black = 0x000000;
