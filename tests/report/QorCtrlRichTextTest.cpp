#include "tests/report/QorRepRunFixture.h"

#include "output/KemRtfP.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Font.h"
#include "report/QorVar.h"
#include "tests/output/RtfProbeFilter.h"
#include "tests/support/OfficeTools.h"
#include "tests/support/ImageDC.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Paragraphs enough for several pages of the run's 200-pixel-high printable area.
QString PlainParagraph(int i)
{
    return QStringLiteral("Paragraph %1 holds words enough to wrap inside the label.").arg(i);
}

QByteArray RichText(int paragraphs)
{
    QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0\\fswiss Liberation Sans;}}\\f0\\fs20 ";
    for (int i = 0; i < paragraphs; ++i)
        rtf += PlainParagraph(i).toLatin1() + (i + 1 < paragraphs ? "\\par " : "");
    return rtf + "}";
}

QString WithoutSpaces(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s"));
    return text.remove(space);
}

int TextLength(const QByteArray& rtf)
{
    TKemRtfDraw draw;
    TBytesStream stream(rtf);
    draw.LoadFromStream(stream);
    return draw.TextLength();
}

TGdiDeviceInfo PrinterAt100()
{
    TGdiDeviceInfo info;
    info.PixelsPerInchX = info.PixelsPerInchY = 100;
    info.Width = info.Height = 300;
    info.Technology = DT_RASPRINTER;
    return info;
}

// A recorded page replayed three ways: its rich-text records, the text it draws and the
// box of its dark ink on a 100-dpi printer.
struct TReplayedPage {
    std::vector<TRtfProbeFilter::TCall> Chunks;
    QString Text;
    QRect Ink;
};

TReplayedPage Replay(TKemKemFile& file, int page)
{
    TReplayedPage replayed;
    {
        TRtfProbeFilter filter(nullptr);
        file.SetExporting(true);
        file.SetExportFilter(&filter);
        HDC dc = GdiCreateRecordingDC(PrinterAt100());
        file.PlayPage(dc, page);
        DeleteDC(dc);
        file.SetExporting(false);
        file.SetExportFilter(nullptr);
        replayed.Chunks = filter.Calls;
    }
    {
        HDC dc = GdiCreateRecordingDC(PrinterAt100());
        file.PlayPage(dc, page);
        static const QRegularExpression text(
            QString::fromLatin1(R"re(^ExtTextOutW\([^"]*"(.*)",(?:NULL|\[[-0-9,]*\])\)$)re"));
        for (const QString& call : GdiRecordedCalls(dc))
            if (const QRegularExpressionMatch m = text.match(call); m.hasMatch())
                replayed.Text += m.captured(1);
        DeleteDC(dc);
    }
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        HDC dc = GdiCreatePainterDC(&painter, PrinterAt100());
        file.PlayPage(dc, page);
        DeleteDC(dc);
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                replayed.Ink |= QRect(x, y, 1, 1);
    return replayed;
}

// The run fixture with a blob field "Doc" holding rich text for a rich-text label on the
// detail band.
class QorRichTextRun : public QorRepRunTest {
protected:
    void SetUp() override
    {
        QorRepRunTest::SetUp();
        Master->FieldDefs()->Add(QStringLiteral("Doc"), ftBlob, 0);
        DocVar = MakeVar(QStringLiteral("DocVar"), QStringLiteral("Doc"));
        Label = Make<TQorRichTextLabel>(Form.get(), R.Detail, QStringLiteral("RichText1"));
        Label->SetBounds(10, 0, 180, 30);
        Label->SetVariable(DocVar);
    }

    void AddDocuments(std::initializer_list<QByteArray> documents)
    {
        Master->Open();
        int n = 0;
        for (const QByteArray& document : documents)
            Master->AppendRecord({1, ++n, document});
        Master->Close();
    }

    std::vector<TReplayedPage> RunAndReplay()
    {
        R.Report->Run();
        TKemKemFile file;
        file.LoadFromFile(R.Page->KemFileName());
        std::vector<TReplayedPage> pages;
        for (int page = 1; page <= file.PageCount(); ++page)
            pages.push_back(Replay(file, page));
        return pages;
    }

    TQorDBVar* DocVar = nullptr;
    TQorRichTextLabel* Label = nullptr;
};

// A stretching label continues its text over the pages: the chunks follow one another
// from the first character to the last, what they draw is the text once, and nothing is
// inked outside the chunks' rectangles.
TEST_F(QorRichTextRun, StretchingTextPrintsEveryCharacterOnceInsideItsChunks)
{
    const int paragraphs = 24;
    const QByteArray document = RichText(paragraphs);
    AddDocuments({document, RichText(2)});
    // A low band asks its labels for chunks down to 2 pixels above the page footer.
    R.Detail->SetStretch(true);
    R.Detail->SetHeight(2);
    Label->SetStretch(true);
    const std::vector<TReplayedPage> pages = RunAndReplay();
    ASSERT_GE(pages.size(), 3u);

    QString expected;
    for (int i = 0; i < paragraphs; ++i)
        expected += PlainParagraph(i);
    for (int i = 0; i < 2; ++i)
        expected += PlainParagraph(i);
    const int length = TextLength(document);
    QString drawn;
    int next = 0;
    bool secondStarted = false;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(testing::Message() << "page " << p + 1);
        const TReplayedPage& page = pages[p];
        ASSERT_FALSE(page.Chunks.empty());
        QRect chunks;
        for (const TRtfProbeFilter::TCall& chunk : page.Chunks) {
            if (next == length) {
                // The second record's text starts afresh.
                EXPECT_FALSE(secondStarted);
                secondStarted = true;
                next = 0;
            }
            EXPECT_EQ(chunk.StartPos, next);
            EXPECT_GT(chunk.EndPos, chunk.StartPos);
            next = chunk.EndPos;
            chunks |= QRect(QPoint(chunk.Rect.left, chunk.Rect.top), QPoint(chunk.Rect.right, chunk.Rect.bottom));
        }
        drawn += page.Text;
        ASSERT_FALSE(page.Ink.isEmpty());
        // Glyphs are placed on whole pixels: they may reach a pixel past the edges.
        EXPECT_GE(page.Ink.top(), chunks.top());
        EXPECT_LE(page.Ink.bottom(), chunks.bottom() + 1);
        EXPECT_GE(page.Ink.left(), chunks.left() - 1);
        EXPECT_LE(page.Ink.right(), chunks.right() + 1);
        // Every chunk stays within the printable area above the page footer.
        EXPECT_LE(chunks.bottom(), 50 + 200 - 20);
    }
    EXPECT_TRUE(secondStarted);
    EXPECT_EQ(next, TextLength(RichText(2)));
    EXPECT_EQ(WithoutSpaces(drawn), WithoutSpaces(expected));
}

// Without Stretch the label prints what fits into its height less the margins, once, in a
// stretching band as in one that does not stretch.
TEST_F(QorRichTextRun, StretchOffCutsTheTextAtTheLabelsHeight)
{
    const QByteArray document = RichText(24);
    AddDocuments({document});
    Label->SetHeight(70);
    R.Detail->SetHeight(70);
    for (const bool bandStretches : {true, false}) {
        SCOPED_TRACE(bandStretches ? "stretching band" : "band that does not stretch");
        R.Detail->SetStretch(bandStretches);
        const std::vector<TReplayedPage> pages = RunAndReplay();
        ASSERT_EQ(pages.size(), 1u);
        ASSERT_EQ(pages[0].Chunks.size(), 1u);
        const TRtfProbeFilter::TCall& chunk = pages[0].Chunks[0];
        EXPECT_EQ(chunk.StartPos, 0);
        EXPECT_GT(chunk.EndPos, 0);
        EXPECT_LT(chunk.EndPos, TextLength(document));
        // 70 - 2 x 2 - 20 pixels of text below the border margin.
        EXPECT_EQ(chunk.Rect, Bounds(50 + 10 + 2, 50 + 30 + 2, 180 - 4, 70 - 2 * 2 - 20));
        EXPECT_LE(pages[0].Ink.bottom(), chunk.Rect.bottom + 1);
        EXPECT_TRUE(WithoutSpaces(PlainParagraph(0) + PlainParagraph(1)).startsWith(WithoutSpaces(pages[0].Text)))
            << pages[0].Text.toStdString();
    }
}

// The designer shows the first chunk of the variable's current text; without a variable
// only the background and the outline of a borderless label.
TEST_F(QorRichTextRun, PaintShowsTheFirstChunk)
{
    auto* var = Make<TQorVar>(Form.get(), R.Page, QStringLiteral("BlobVar"));
    var->SetDataType(dtypeBlob);
    TRecordingDC dc;
    for (const bool bound : {true, false}) {
        SCOPED_TRACE(bound ? "bound" : "unbound");
        Label->SetVariable(bound ? var : nullptr);
        if (bound) {
            var->Initialize();
            TBytesStream document(RichText(24));
            var->SetAsStream(&document);
        }
        Label->SetTransparent(false);
        dc.Clear();
        Label->PaintTo(dc.DC);
        const QStringList texts = dc.Calls().filter(QStringLiteral("ExtTextOutW("));
        if (bound) {
            ASSERT_FALSE(texts.isEmpty());
            EXPECT_TRUE(texts.front().contains(QStringLiteral("Paragraph"))) << texts.front().toStdString();
        } else {
            EXPECT_TRUE(texts.isEmpty());
        }
        EXPECT_FALSE(dc.Calls().filter(QStringLiteral("LineTo(")).isEmpty());
        EXPECT_FALSE(dc.Calls().filter(QStringLiteral("FillRect(")).isEmpty());
    }
}

// A first chunk that needs less than the label's height still takes it; BottomMargin 0
// lets the text rectangle run to the border margin.
TEST_F(QorRichTextRun, FirstChunkTakesAtLeastTheLabelsHeight)
{
    AddDocuments({"{\\rtf1 Short}", "{\\rtf1 Short}"});
    R.Detail->SetStretch(true);
    R.Detail->SetHeight(10);
    Label->SetStretch(true);
    Label->SetHeight(60);
    Label->SetBottomMargin(0);
    const std::vector<TReplayedPage> pages = RunAndReplay();
    EXPECT_EQ(Events.filter(QRegularExpression(QStringLiteral("^D "))), QStringList({"D p1 y30 n1", "D p1 y90 n2"}));
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].Chunks.size(), 2u);
    // The rest of the page from the band's top, 150 pixels, less the border margins.
    EXPECT_EQ(pages[0].Chunks[0].Rect, Bounds(50 + 10 + 2, 50 + 30 + 2, 180 - 4, 150 - 4));
    EXPECT_EQ(WithoutSpaces(pages[0].Text), QStringLiteral("ShortShort"));
}

// The measure of a band chunk: the label's own height when less room is left, the text's
// height with the margins otherwise, and nothing without a variable.
TEST_F(QorRichTextRun, SpendHeightMeasuresTheNextChunk)
{
    auto* var = Make<TQorVar>(Form.get(), R.Page, QStringLiteral("BlobVar"));
    var->SetDataType(dtypeBlob);
    var->Initialize();
    TBytesStream document(RichText(24));
    var->SetAsStream(&document);
    Label->SetVariable(var);
    R.Page->Position(50, 50);
    R.Page->SetLastPagePos(50);
    Label->SetStretch(true);
    Label->SetTop(5);
    Label->StartPrint();
    EXPECT_EQ(Label->SpendHeight(R.Page, 20), 5 + 30);
    // A measure in less room is forgotten when more room is offered.
    const int low = Label->SpendHeight(R.Page, 80);
    EXPECT_GT(low, 5 + 30);
    EXPECT_LE(low, 80);
    const int tall = Label->SpendHeight(R.Page, 150);
    EXPECT_GT(tall, low);
    EXPECT_LE(tall, 150);
    Label->SetFirstTime(false);
    const int later = Label->SpendHeight(R.Page, 150);
    EXPECT_GT(later, tall - 5);
    EXPECT_LE(later, 150 + 1);
    Label->SetStretch(false);
    EXPECT_EQ(Label->SpendHeight(R.Page, 150), 5 + 30);
    Label->SetVariable(nullptr);
    EXPECT_EQ(Label->SpendHeight(R.Page, 150), 0);
    EXPECT_EQ(Label->PrintHeight(R.Page, 150, 0), 0);
    EXPECT_TRUE(Label->EndPrint());
}

TEST_F(QorRichTextRun, VariableNamesTheCaptionAndIsDroppedWhenFreed)
{
    EXPECT_EQ(Label->Caption(), QStringLiteral("DocVar"));
    Free(DocVar);
    DocVar = nullptr;
    EXPECT_EQ(Label->Variable(), nullptr);
    EXPECT_EQ(Label->Caption(), QStringLiteral("Fill in variable."));
}

// In rich-text output neither label writes anything: the document holds the text label's
// rows only, and a reader opens it. A rich-text label with RtfPrint off ends at once.
TEST_F(QorRichTextRun, RichTextOutputLeavesBothLabelsOut)
{
    AddDocuments({RichText(3), RichText(1)});
    auto* code = Make<TQorBarCodeLabel>(Form.get(), R.Detail, QStringLiteral("BarCode1"));
    code->SetBounds(100, 0, 90, 30);
    code->SetVariable(NVar);
    auto* text = Make<TQorLabel>(Form.get(), R.Detail, QStringLiteral("Text1"));
    text->SetCaption(QStringLiteral("OrderRow"));
    R.Page->SetOutputType(otRichText);
    R.Page->SetRtfFile(Dir.filePath(QStringLiteral("labels.rtf")));
    R.Detail->SetStretch(true);
    Label->SetStretch(true);
    R.Report->Run();
    QFile file(R.Page->RtfFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray document = file.readAll();
    EXPECT_EQ(document.count("OrderRow"), 2);
    EXPECT_FALSE(document.contains("Paragraph"));
    EXPECT_TRUE(code->EndPrint());
    EXPECT_TRUE(Label->EndPrint());

    Label->SetRtfPrint(false);
    Label->StartPrint();
    EXPECT_TRUE(Label->EndPrint());
    Label->SetRtfPrint(true);
    Label->StartPrint();
    EXPECT_FALSE(Label->EndPrint());
    EXPECT_TRUE(Label->FirstTime());

    if (Soffice().isEmpty())
        GTEST_SKIP() << "soffice is not installed: the RTF file is not opened by a reader";
    ExpectOfficeReads(R.Page->RtfFile(), QStringLiteral("txt:Text"), QStringLiteral("txt"), [](const QString& text) {
        QStringList lines;
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        EXPECT_EQ(lines, QStringList({"OrderRow", "OrderRow"}));
    });
}

// Both labels write, read and write again to the same text, with their own values and
// defaults; a rich-text label's "AutoSize" is read and dropped.
TEST_F(QorRichTextRun, LabelsStreamTheirPublishedValues)
{
    Label->SetBottomMargin(7);
    Label->SetSetDefaultFont(true);
    Label->SetStretch(true);
    Label->SetShade(spLight);
    Label->SetClipType(ctClip);
    Label->SetBorderType(btSingle);
    auto* code = Make<TQorBarCodeLabel>(Form.get(), R.Detail, QStringLiteral("BarCode1"));
    code->SetVariable(NVar);
    code->SetDirection(bdVertical);
    code->SetNarrowWidth(2);
    code->SetWideWidth(6);
    code->SetBarCodeType(bct2of5);
    code->SetWidthInInches_1000(true);
    code->BarCodeBrush()->SetColor(clNavy);
    code->SetAlignHorizontal(laCenter);
    code->SetAlignVertical(laTop);
    code->SetBorderMargin(4);
    Make<TQorRichTextLabel>(Form.get(), R.Detail, QStringLiteral("RichText2"));
    Make<TQorBarCodeLabel>(Form.get(), R.Detail, QStringLiteral("BarCode2"));
    const QString text = WriteComponentText(Form.get());
    // No stream default: the bottom margin is always written.
    EXPECT_TRUE(text.contains(QStringLiteral("BottomMargin = 20"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("AutoSize")));
    TFormPtr read = ReadForm(text);
    EXPECT_EQ(WriteComponentText(read.get()), text);

    auto* richRead = Find<TQorRichTextLabel>(read.get(), "RichText1");
    EXPECT_EQ(richRead->Variable(), Find<TQorVar>(read.get(), "DocVar"));
    EXPECT_EQ(richRead->Caption(), QStringLiteral("DocVar"));
    EXPECT_EQ(richRead->BottomMargin(), 7);
    EXPECT_TRUE(richRead->SetDefaultFont());
    EXPECT_TRUE(richRead->Stretch());
    EXPECT_EQ(richRead->Shade(), spLight);
    EXPECT_FALSE(richRead->Transparent());
    EXPECT_EQ(richRead->ClipType(), ctClip);
    EXPECT_EQ(richRead->BorderType(), btSingle);
    auto* codeRead = Find<TQorBarCodeLabel>(read.get(), "BarCode1");
    EXPECT_EQ(codeRead->Variable(), Find<TQorVar>(read.get(), "NVar"));
    EXPECT_EQ(codeRead->Direction(), bdVertical);
    EXPECT_EQ(codeRead->NarrowWidth(), 2);
    EXPECT_EQ(codeRead->WideWidth(), 6);
    EXPECT_EQ(codeRead->BarCodeType(), bct2of5);
    EXPECT_TRUE(codeRead->WidthInInches_1000());
    EXPECT_EQ(codeRead->BarCodeBrush()->Color(), clNavy);
    EXPECT_EQ(codeRead->AlignHorizontal(), laCenter);
    EXPECT_EQ(codeRead->AlignVertical(), laTop);
    EXPECT_EQ(codeRead->BorderMargin(), 4);
    auto* plainRead = Find<TQorRichTextLabel>(read.get(), "RichText2");
    EXPECT_EQ(plainRead->BottomMargin(), 20);
    EXPECT_FALSE(plainRead->SetDefaultFont());
    EXPECT_TRUE(plainRead->Transparent());
    EXPECT_TRUE(plainRead->ParentColor());
    auto* plainCodeRead = Find<TQorBarCodeLabel>(read.get(), "BarCode2");
    EXPECT_EQ(plainCodeRead->Direction(), bdHorizontal);
    EXPECT_EQ(plainCodeRead->NarrowWidth(), 1);
    EXPECT_EQ(plainCodeRead->WideWidth(), 3);
    EXPECT_EQ(plainCodeRead->BarCodeType(), bct3of9);
    EXPECT_EQ(plainCodeRead->BarCodeBrush()->Color(), clBlack);
    EXPECT_EQ(plainCodeRead->BarCodeBrush()->Style(), bsSolid);

    QString legacy = text;
    legacy.replace(QStringLiteral("BottomMargin = 7"), QStringLiteral("BottomMargin = 7\n      AutoSize = True"));
    ASSERT_NE(legacy, text);
    TFormPtr legacyRead = ReadForm(legacy);
    EXPECT_EQ(WriteComponentText(legacyRead.get()), text);
}

} // namespace
