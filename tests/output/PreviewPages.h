#pragma once

#include "output/KemFile.h"
#include "output/KemOut.h"
#include "output/KemSetup.h"

#include "platform/graphics/Brush.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/graphics/Colors.h"

#include <QImage>
#include <QRect>

#include <memory>
#include <vector>

// Page files for the preview and viewer tests: every page holds one block of its own
// colour at its own place, so what is shown tells which page it is and at what zoom.
// Page 1 is Legal, page 2 A4, page 3 Letter landscape (the fake printer's default is A4).
struct TPreviewPage {
    TColor Color;
    TRect Block; // pixels at 96 per inch
    int PaperSize = 1;
    int Orientation = 1;
    double Width = 8.5; // inches
    double Length = 11;
};

inline std::vector<TPreviewPage> ThreePages()
{
    return {
        {clRed, Rect(96, 96, 192, 192), 5, 1, 8.5, 14},
        {clBlue, Rect(384, 480, 480, 576), 9, 1, 210 / 25.4, 297 / 25.4},
        {clLime, Rect(48, 672, 240, 720), 1, 2, 11, 8.5},
    };
}

// Records the pages; the file is left being written (its last page open) when asked.
inline void RecordPages(TKemKemFile& file, const std::vector<TPreviewPage>& pages, bool finish = true)
{
    file.SetPixelsPerInchX(96);
    file.SetPixelsPerInchY(96);
    for (size_t i = 0; i < pages.size(); ++i) {
        const TPreviewPage& page = pages[i];
        // Every page states its paper, as a report's page setup does: a setter marks a
        // value for the printer only when it changes it.
        TKemPrinterSetup& setup = file.KemPrinterSetup();
        setup.SetPaperSize(0);
        setup.SetPaperSize(page.PaperSize);
        setup.SetOrientation(0);
        setup.SetOrientation(page.Orientation);
        setup.SetWidth(0);
        setup.SetWidth(page.Width);
        setup.SetLength(0);
        setup.SetLength(page.Length);
        if (i == 0)
            file.BeginDoc();
        else
            file.NewPage();
        TBrush brush;
        brush.SetColor(page.Color);
        file.SetBrush(&brush);
        file.FillRect(page.Block);
    }
    if (finish) {
        file.EndDoc();
        file.SetPercentDone(100);
    }
}

inline std::unique_ptr<TKemKemFile> MakePages(const std::vector<TPreviewPage>& pages, bool finish = true)
{
    auto file = std::make_unique<TKemKemFile>();
    RecordPages(*file, pages, finish);
    return file;
}

// A finished page file of blank pages, recorded by an output job; the caller owns it.
inline TKemKemFile* BlankPageFile(int pages)
{
    TKemOutput job;
    job.SetDestination(kdKemFile);
    for (int i = 0; i < pages; ++i)
        i == 0 ? job.BeginDoc() : job.NewPage();
    job.EndDoc();
    return job.ReleaseKemFile();
}

// The bounding box of the pixels of one colour in an image.
inline QRect InkOf(const QImage& image, TColor color)
{
    const COLORREF c = ColorToRGB(color);
    const QRgb wanted = qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF;
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == wanted)
                box |= QRect(x, y, 1, 1);
    return box;
}
