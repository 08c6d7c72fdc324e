/*
 * Checks how text drawn through a painter context onto a PDF page is grouped into PDF text
 * objects, and that a shape drawn after a text comes later in the page content. TPdfPage sets up a
 * 600-dpi A4 writer, begins its painter and opens a painter context on it with the regular font
 * and a transparent background. A case draws through the page, then calls Finish, and only then do
 * the PDF tool helpers read the file. The destructor deletes the context only when Finish has not
 * done so.
 */
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/PdfTools.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int Dpi = 600;

// A painter context on the first page of a PDF file.
class TPdfPage {
public:
    // File is built from Dir, and Writer from File, so the declaration order Dir, File, Writer
    // must stay.
    TPdfPage() : File(Dir.filePath(QStringLiteral("page.pdf"))), Writer(File)
    {
        Writer.setResolution(Dpi);
        Writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        // The painter must be active before the context is created on it.
        Painter.begin(&Writer);
        TGdiDeviceInfo info;
        info.PixelsPerInchX = info.PixelsPerInchY = Dpi;
        info.Width = info.PhysicalWidth = 4960;
        info.Height = info.PhysicalHeight = 7016;
        Dc = GdiCreatePainterDC(&Painter, info);
        // A height of -100 asks for a character height of 100 device pixels. At 600 dpi that is
        // 1/6 inch, or 12 points.
        const LOGFONTW regular = MakeLogFont(u"Liberation Sans", -100);
        const LOGFONTW bold = MakeLogFont(u"Liberation Sans", -100, FW_BOLD);
        Regular = CreateFontIndirectW(&regular);
        Bold = CreateFontIndirectW(&bold);
        Brush = CreateSolidBrush(RGB(0, 0, 255));
        SelectObject(Dc, Regular);
        // TRANSPARENT keeps text from painting a background box behind itself.
        SetBkMode(Dc, TRANSPARENT);
    }
    ~TPdfPage()
    {
        if (Dc)
            DeleteDC(Dc);
        for (HGDIOBJ object : {HGDIOBJ(Regular), HGDIOBJ(Bold), HGDIOBJ(Brush)})
            DeleteObject(object);
    }

    void Text(int x, int y, const QString& text)
    {
        // The length passed is the count of UTF-16 units, the same units the pointer walks.
        TextOutW(Dc, x, y, reinterpret_cast<LPCWSTR>(text.utf16()), int(text.size()));
    }

    // Ends the page and the file.
    void Finish()
    {
        // The context goes before the painter ends. Dc is cleared so the destructor does not
        // delete it a second time.
        DeleteDC(Dc);
        Dc = nullptr;
        Painter.end();
    }

    QTemporaryDir Dir;
    const QString File;
    QPdfWriter Writer;
    QPainter Painter;
    HDC Dc = nullptr;
    HFONT Regular = nullptr;
    HFONT Bold = nullptr;
    HBRUSH Brush = nullptr;
};

QStringList Words(const QString& text)
{
    // Splitting on any run of whitespace makes the comparison ignore how the extracted text is
    // spaced and broken into lines.
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

} // namespace

// Texts drawn one after another in one state share a PDF text object, on one line or
// on many; another colour or font, or anything drawn between them starts a new one. The
// page reads back the same words, line by line, either way.
TEST(GdiPdfTextTest, TextsInOneStateShareATextObject)
{
    struct Case {
        const char* Name;
        std::function<void(TPdfPage&)> Draw;
        int Blocks;
        QStringList Words;
    };
    const Case cases[] = {
        {"one line",
            [](TPdfPage& p) { p.Text(500, 500, "Customer"), p.Text(1500, 500, "list"), p.Text(2200, 500, "42"); }, 1,
            {"Customer", "list", "42"}},
        {"two lines", [](TPdfPage& p) { p.Text(500, 500, "first"), p.Text(500, 800, "second"); }, 1,
            {"first", "second"}},
        {"rows of columns",
            [](TPdfPage& p) {
                for (int row = 0; row < 3; ++row) {
                    const int y = 500 + 300 * row;
                    p.Text(500, y, QStringLiteral("row%1").arg(row));
                    p.Text(2000, y, QStringLiteral("%1.50").arg(row * 10));
                }
            },
            1, {"row0", "0.50", "row1", "10.50", "row2", "20.50"}},
        {"a line back up the page", [](TPdfPage& p) { p.Text(500, 1500, "lower"), p.Text(500, 500, "upper"); }, 1,
            {"upper", "lower"}},
        {"another colour",
            [](TPdfPage& p) {
                p.Text(500, 500, "black");
                SetTextColor(p.Dc, RGB(255, 0, 0));
                p.Text(1500, 500, "red");
            },
            2, {"black", "red"}},
        {"another font",
            [](TPdfPage& p) {
                p.Text(500, 500, "regular");
                SelectObject(p.Dc, p.Bold);
                p.Text(1500, 500, "bold");
            },
            2, {"regular", "bold"}},
        {"a shape between",
            [](TPdfPage& p) {
                p.Text(500, 500, "before");
                SelectObject(p.Dc, p.Brush);
                Rectangle(p.Dc, 450, 380, 1400, 520);
                p.Text(1500, 500, "after");
            },
            2, {"before", "after"}},
        {"a clipped text between",
            [](TPdfPage& p) {
                p.Text(500, 500, "whole");
                const RECT cut{1500, 400, 1600, 520};
                const QString text = QStringLiteral("cut");
                ExtTextOutW(p.Dc, 1500, 500, ETO_CLIPPED, &cut, reinterpret_cast<LPCWSTR>(text.utf16()),
                    UINT(text.size()), nullptr);
                p.Text(2500, 500, "whole");
            },
            3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TPdfPage page;
        c.Draw(page);
        page.Finish();
        // The count of text objects on page 1 must match the case's expectation.
        EXPECT_EQ(PdfTextBlocks(page.File, 1), c.Blocks);
        if (!c.Words.isEmpty()) {
            EXPECT_EQ(Words(PdfPageText(page.File, 1)), c.Words);
        }
    }
}

// A shape drawn over a text that waits for its line to end still lies above the text.
TEST(GdiPdfTextTest, ShapesDrawnAfterATextStayAboveIt)
{
    TPdfPage page;
    page.Text(500, 500, "under");
    SelectObject(page.Dc, page.Brush);
    Rectangle(page.Dc, 450, 380, 1400, 520);
    page.Finish();
    const QByteArray content = PdfPageContent(page.File, 1);
    // In the page content, ET ends a text object and re draws a rectangle. The text must be closed
    // before the rectangle appears.
    const qsizetype text = content.indexOf("ET\n");
    const qsizetype shape = content.indexOf(" re\n");
    ASSERT_GE(text, 0) << content.toStdString();
    ASSERT_GE(shape, 0) << content.toStdString();
    EXPECT_LT(text, shape) << content.toStdString();
}
