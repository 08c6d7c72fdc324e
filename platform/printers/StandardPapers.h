// The standard papers the printing back ends know by code, with media names and sizes.
#pragma once

#include <QSize>
#include <cstdint>
#include <span>

// The standard papers the printing back ends know by code, with their media names in the
// printing system's naming and their portrait sizes in tenths of a millimetre.
struct TStandardPaper {
    int16_t Code;
    const char* Name;
    const char* MediaName;
    int Width;
    int Height;
    QSize Size() const { return QSize(Width, Height); }
};

std::span<const TStandardPaper> StandardPapers();
const TStandardPaper* StandardPaperByCode(int code);
const TStandardPaper* StandardPaperByMediaName(const char* mediaName);
// A paper whose portrait size lies within one millimetre of the given size.
const TStandardPaper* StandardPaperBySize(QSize size);
