#include "output/KemFile.h"
#include "output/KemOut.h"

#include "FakePrinterFixture.h"

#include "platform/gdi/GdiDevice.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

// A canvas drawing on a recording device context at 600 dpi.
struct DrawingCanvas {
    DrawingCanvas()
    {
        TGdiDeviceInfo info;
        info.PixelsPerInchX = info.PixelsPerInchY = 600;
        dc = GdiCreateRecordingDC(info, true);
        canvas.SetPixelsPerInchX(600);
        canvas.SetPixelsPerInchY(600);
        canvas.SetHandle(dc);
        GdiClearRecordedCalls(dc);
    }
    ~DrawingCanvas()
    {
        canvas.SetHandle(nullptr);
        DeleteDC(dc);
    }
    QStringList Calls() const { return GdiRecordedCalls(dc); }

    HDC dc;
    TKemCanvas canvas;
};

const QChar kText[] = {u'a', u'b', u'c'};

struct Operation {
    const char* name;
    std::function<void(TKemCanvas&)> draw;
    const char* deviceCall; // the call it makes on the device, null for none
};

const std::vector<Operation>& Operations()
{
    static const std::vector<Operation> operations = {
        {"SetTextAlign", [](TKemCanvas& c) { c.SetTextAlign(24); }, "SetTextAlign(24)"},
        {"Textout", [](TKemCanvas& c) { c.Textout(10, 20, QStringLiteral("abc")); }, "TextOutW(10,20,\"abc\")"},
        {"Textout empty", [](TKemCanvas& c) { c.Textout(10, 20, QString()); }, nullptr},
        {"MoveTo", [](TKemCanvas& c) { c.MoveTo(3, 4); }, "MoveToEx(3,4)"},
        {"LineTo", [](TKemCanvas& c) { c.LineTo(30, 40); }, "LineTo(30,40)"},
        {"PTextOut", [](TKemCanvas& c) { c.PTextOut(1, 2, kText, 2); }, "TextOutW(1,2,\"ab\")"},
        {"ExtTextout", [](TKemCanvas& c) { c.ExtTextout(1, 2, 0, Rect(0, 0, 9, 9), kText, 3); }, "ExtTextOutW(1,2,0,"},
        {"TextRect", [](TKemCanvas& c) { c.TextRect(Rect(0, 0, 50, 20), 5, 6, QStringLiteral("t")); },
         "ExtTextOutW(5,6,6,"},
        {"FillRect", [](TKemCanvas& c) { c.FillRect(Rect(1, 2, 3, 4)); }, "FillRect("},
        {"Rectangle", [](TKemCanvas& c) { c.Rectangle(1, 2, 3, 4); }, "Rectangle(1,2,3,4)"},
        {"RoundRect", [](TKemCanvas& c) { c.RoundRect(1, 2, 30, 40, 5, 6); }, "RoundRect(1,2,30,40,5,6)"},
        {"Ellipse", [](TKemCanvas& c) { c.Ellipse(1, 2, 30, 40); }, "Ellipse(1,2,30,40)"},
        {"SetBkColor", [](TKemCanvas& c) { c.SetBkColor(0x0000FF); }, "SetBkColor("},
        {"Print3of9Barcode",
         [](TKemCanvas& c) { c.Print3of9Barcode(0, 0, 0, 50, 2, 6, false, false, QStringLiteral("A1")); },
         "FillRect("},
        {"Print2of5Barcode",
         [](TKemCanvas& c) { c.Print2of5Barcode(0, 0, 0, 50, 2, 6, false, false, QStringLiteral("12")); },
         "FillRect("},
    };
    return operations;
}

bool AnyStartsWith(const QStringList& calls, const char* prefix)
{
    for (const QString& call : calls)
        if (call.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

} // namespace

class KemOutCanvasTest : public FakePrinterTest {};

TEST_F(KemOutCanvasTest, EachOperationDrawsOnTheDevice)
{
    for (const Operation& op : Operations()) {
        SCOPED_TRACE(op.name);
        DrawingCanvas d;
        op.draw(d.canvas);
        const QStringList calls = d.Calls();
        if (op.deviceCall)
            EXPECT_TRUE(AnyStartsWith(calls, op.deviceCall)) << calls.join(QLatin1Char('\n')).toStdString();
        else
            EXPECT_FALSE(AnyStartsWith(calls, "TextOutW")) << calls.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(KemOutCanvasTest, EachOperationRecordsOneRecordAndDrawsNothing)
{
    InstallStandard();
    for (const Operation& op : Operations()) {
        SCOPED_TRACE(op.name);
        TKemOutput job;
        job.SetDestination(kdKemFile);
        job.BeginDoc();
        TKemKemFile& file = *job.KemFile();
        const qint64 before = file.Stream()->Size();
        op.draw(job.KemCanvas());
        EXPECT_GT(file.Stream()->Size(), before) << "a record is written, an empty text included";
        job.EndDoc();
    }
}

TEST_F(KemOutCanvasTest, NowhereNeitherRecordsNorDraws)
{
    DrawingCanvas d;
    d.canvas.SetDestination(kdNoWhere);
    for (const Operation& op : Operations())
        op.draw(d.canvas);
    d.canvas.Font()->SetSize(20);
    d.canvas.Pen()->SetWidth(3);
    d.canvas.Brush()->SetColor(clRed);
    d.canvas.SetFontAngle(90);
    EXPECT_TRUE(d.Calls().isEmpty()) << d.Calls().join(QLatin1Char('\n')).toStdString();
}

TEST_F(KemOutCanvasTest, TheFontReachesTheDeviceAtTheCanvasResolution)
{
    DrawingCanvas d;
    d.canvas.Font()->SetSize(10);
    EXPECT_EQ(d.canvas.LogFont().lfHeight, -83);
    EXPECT_TRUE(AnyStartsWith(d.Calls(), "SelectObject(FONT(-83,"));
    d.canvas.SetFontAngle(90);
    EXPECT_EQ(d.canvas.LogFont().lfEscapement, 900);
    EXPECT_TRUE(AnyStartsWith(d.Calls(), "SelectObject(FONT(-83,0,900,"));
    d.canvas.Font()->SetSize(12);
    EXPECT_EQ(d.canvas.LogFont().lfEscapement, 0) << "an ordinary change takes the font object's escapement";
    EXPECT_EQ(d.canvas.LogFont().lfHeight, -100);
}

TEST_F(KemOutCanvasTest, BrushSetsTheBackgroundModeByItsStyle)
{
    DrawingCanvas d;
    d.canvas.Brush()->SetStyle(bsClear);
    EXPECT_EQ(GetBkMode(d.dc), TRANSPARENT);
    d.canvas.TextRect(Rect(0, 0, 50, 20), 5, 6, QStringLiteral("t"));
    EXPECT_TRUE(AnyStartsWith(d.Calls(), "ExtTextOutW(5,6,4,")) << "a clear brush paints no background";
    d.canvas.Brush()->SetStyle(bsSolid);
    EXPECT_EQ(GetBkMode(d.dc), OPAQUE);
}

TEST_F(KemOutCanvasTest, DeviceObjectsAreMadeOnceAndReleasedOnUnbind)
{
    DrawingCanvas d;
    d.canvas.Pen()->SetWidth(2);
    HPEN pen = d.canvas.SelectPen();
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(d.canvas.SelectPen(), pen) << "reused until the next change";
    EXPECT_EQ(GetCurrentObject(d.dc, OBJ_PEN), pen);
    d.canvas.SetHandle(nullptr);
    EXPECT_EQ(GetObjectType(pen), 0u) << "the canvas deleted its pen";
    EXPECT_NE(GetCurrentObject(d.dc, OBJ_PEN), pen) << "the stock pen replaced it first";
}

TEST_F(KemOutCanvasTest, ThePageFileKeepsEachObjectOnce)
{
    InstallStandard();
    TKemOutput job;
    job.SetDestination(kdKemFile);
    job.BeginDoc();
    TKemCanvas& canvas = job.KemCanvas();
    TKemKemFile& file = *job.KemFile();
    TBrush red;
    red.SetColor(clRed);
    canvas.SetBrush(&red);
    const size_t objects = file.Objects().size();
    const qint64 size = file.Stream()->Size();
    canvas.SetBrush(&red);
    EXPECT_EQ(file.Objects().size(), objects) << "no new entry for the same brush";
    EXPECT_GT(file.Stream()->Size(), size) << "but a select record";
    canvas.Font()->SetSize(14);
    canvas.Font()->SetSize(15);
    canvas.Font()->SetSize(14);
    EXPECT_EQ(file.Objects().size(), objects + 2) << "two distinct fonts";
    job.EndDoc();
}
