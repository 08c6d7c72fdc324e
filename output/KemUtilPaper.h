// Paper sizes, printer device metrics and the question whether to abort a report.
#pragma once

#include "platform/gdi/GdiTypes.h"

#include <QString>
#include <cstdint>

// Paper sizes, printer device metrics and small helpers of the output engine.

double KemInchToMM(double value);
double KemMMtoInch(double value);

// The portrait size of a device-mode paper code, exchanged for orientation 2 (landscape).
// Units 0 gives inches and 1 millimetres; any other value gives each size in the unit the
// paper is defined in. A code without a standard size gives 0 and 0.
void KemPaperSizeUnit(int orientation, int paperSize, double& width, double& height, uint16_t units);
void KemPaperSizeMM(int orientation, int paperSize, double& width, double& height);
void KemPaperSizeInch(int orientation, int paperSize, double& width, double& height);

// The position of a form name among the standard forms (the paper code - 1), or -1.
// The name is zero-ended; one longer than 256 characters matches nothing.
int KemGetForm(const char16_t* name);

// Device metrics of a device context.
POINT KemGetResolution(HDC dc);
POINT KemGetPhysicalSize(HDC dc);
POINT KemGetPhysicalOffset(HDC dc);
POINT KemGetPrintableSize(HDC dc);
RECT KemGetPrintableArea(HDC dc);

// A rectangle given at the stated pixels per inch in the device's pixels, scaled by a
// percentage per axis; both edges count as inside.
RECT KemScaleRect(HDC dc, int pixelsPerInchX, int pixelsPerInchY, const RECT& rect, int scaleX, int scaleY);

// Decimal text of a value, digit by digit.
QString KemIntToStr(int value);

// The description of a pen, brush or font handle.
int KemGetObject(HGDIOBJ handle, int size, void* buffer);

// Asks whether to abort the report: IDYES discards it, IDNO keeps the partial report,
// IDCANCEL continues generating.
int KemAskAbort();
