#pragma once

#include <QString>
#include <QSize>
#include <vector>

// A page of a PDF file as poppler's pdfinfo reports it: size in points and rotation.
struct TPdfPage {
    QSize Size;
    int Rotation = 0;
    // The size as the page is shown, after its rotation.
    QSize Shown() const { return Rotation % 180 == 0 ? Size : Size.transposed(); }
};

// The pages of a PDF file; fails the current test when pdfinfo cannot read it.
std::vector<TPdfPage> PdfPages(const QString& fileName);

// Whether the ink of a page, rendered as shown, runs along the longer side of the page:
// true for a line of text on a landscape page, false for one on a portrait page.
// Fails the current test when the page cannot be rendered or holds no ink.
bool InkAlongLongSide(const QString& fileName, int page);
