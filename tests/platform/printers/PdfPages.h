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
