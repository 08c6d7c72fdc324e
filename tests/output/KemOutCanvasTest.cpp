/*
 * Tests TKemCanvas, which either draws on a bound device context or, inside a TKemOutput job,
 * appends binary records to the job's page file. Operations pairs each drawing call with the
 * record bytes it must append and the device calls it must make. The table is run against a
 * recording device context at 600 dpi, against jobs sent to kdKemFile and kdPreview, and with
 * kdNoWhere, where nothing may happen. Further tests cover font height and angle, equal fonts and
 * brushes selected once, brush-driven background mode and bitmap colours, pen lifetime, and
 * barcodes.
 */
#include "output/KemCtrl.h"
#include "output/KemFile.h"
#include "output/KemOut.h"

#include "FakePrinterFixture.h"

#include "../support/ImageDC.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Streams.h"

#include <QImage>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A canvas drawing on a recording device context at 600 dpi.
struct DrawingCanvas {
    // The canvas resolution matches the 600 dpi device, and the font heights expected below derive
    // from it; Clear drops whatever binding sent, so recorded calls start with the operation under
    // test.
    DrawingCanvas() : dc(600)
    {
        canvas.SetPixelsPerInchX(600);
        canvas.SetPixelsPerInchY(600);
        canvas.SetHandle(dc.DC);
        dc.Clear();
    }
    // Unbinding in the body runs while dc still exists and releases the device objects the canvas
    // made, as the pen test below checks.
    ~DrawingCanvas() { canvas.SetHandle(nullptr); }

    TRecordingDC dc;
    TKemCanvas canvas;
};

// The little-endian bytes of a record as the page-file layout defines them.
struct Bytes {
    QByteArray b;
    template <class T>
    Bytes& Put(T value)
    {
        // Copies the value's raw bytes in host byte order, which matches the little-endian layout
        // only on a little-endian host.
        b.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    // W and S write two bytes, unsigned and signed, L writes four and B one byte of 0 or 1.
    Bytes& W(int v) { return Put(std::uint16_t(v)); }
    Bytes& S(int v) { return Put(std::int16_t(v)); }
    Bytes& L(int v) { return Put(std::int32_t(v)); }
    Bytes& B(bool v) { return Put(std::uint8_t(v ? 1 : 0)); }
    // A rectangle as four signed 16-bit values: left, top, right, bottom.
    Bytes& R(int l, int t, int r, int bottom) { return S(l).S(t).S(r).S(bottom); }
    // A String: its byte count, then UTF-16.
    Bytes& Str(const QString& s)
    {
        // The count is in bytes: "abc" gives 6, then six bytes of text.
        L(int(s.size() * 2));
        b.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
        return *this;
    }
    // Text of records 25 and 26: its character count, then UTF-16.
    Bytes& Chars(const QString& s)
    {
        // The count is in characters, unlike Str: "ab" gives 2, then four bytes of text.
        L(int(s.size()));
        b.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
        return *this;
    }
    // A Stream: its byte count, then the bytes.
    Bytes& Data(const QByteArray& data)
    {
        L(int(data.size()));
        b.append(data);
        return *this;
    }
};

QByteArray StreamBytes(TStream& stream)
{
    // Reads the whole stream from its start, leaving the position at its end.
    QByteArray bytes(int(stream.Size()), Qt::Uninitialized);
    stream.SetPosition(0);
    stream.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

// Graphics and streams the operations draw.
struct Samples {
    // A 4 by 3 red bitmap is saved to bmpFile, and bmp keeps the saved bytes expected inside
    // bitmap records; rtf likewise holds what was written to rtfText. emptyBitmap and nothing stay
    // empty for cases that must neither record nor draw.
    Samples()
    {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        bitmap.SetImage(image);
        bitmap.SaveToStream(bmpFile);
        bmp = StreamBytes(bmpFile);
        const QByteArray text("{\\rtf1\\ansi Hello}");
        rtfText.WriteBuffer(text.constData(), text.size());
        rtf = text;
    }
    TBitmap bitmap;
    TBitmap emptyBitmap;
    TMemoryStream bmpFile;
    TMemoryStream rtfText;
    TMemoryStream nothing;
    QByteArray bmp;
    QByteArray rtf;
};

Samples& Sample()
{
    // Built on first use and shared by every Operations call and every test, so all compare
    // against the same saved bytes.
    static Samples samples;
    return samples;
}

// Not terminated; calls pass an explicit count, so PTextOut with 2 uses only "ab".
const QChar kText[] = {u'a', u'b', u'c'};
// Recorded as a 16-bit count of 3, then each x and y as 32-bit values.
const TPoint kTriangle[] = {{1, 2}, {30, 4}, {5, 60}};

struct Operation {
    const char* name;
    std::function<void(TKemCanvas&)> draw;
    // The record written on kdKemFile and kdPreview; empty for none.
    std::function<Bytes()> record;
    // The calls it makes on the device, in this order, each given by its start; none
    // for an operation that must not touch the device.
    QStringList deviceCalls;
};

std::vector<Operation> Operations()
{
    Samples& s = Sample();
    // An empty record means nothing may be appended, as for a null or empty graphic and for
    // streams without data.
    const auto none = [] { return Bytes(); };
    // Calls expected before a graphic is drawn with the default brush and font: white background
    // colour, black text colour, then a saved device context.
    const QStringList drawn = {"SetBkColor(RGB(255,255,255))", "SetTextColor(RGB(0,0,0))", "SaveDC()"};
    // Some records do not follow the call's argument order: shape records store the four x values
    // before the four y values, while the device gets them as passed. The RtfDraw length is
    // rtf.size() + 25: 21 bytes of rectangle, flag, two longs and data count, plus the 4-byte
    // length itself, plus the text. An empty Textout still records a zero-length string but draws
    // nothing, and StretchDrawBitmap reaches the device one pixel wider and taller than its
    // rectangle.
    return {
        {"SetTextAlign", [](TKemCanvas& c) { c.SetTextAlign(24); }, [] { return Bytes().W(20).W(24); },
            {"SetTextAlign(24)"}},
        {"Textout", [](TKemCanvas& c) { c.Textout(10, 20, "abc"); },
            [] { return Bytes().W(21).S(10).S(20).Str("abc"); }, {"TextOutW(10,20,\"abc\")"}},
        {"Textout empty", [](TKemCanvas& c) { c.Textout(10, 20, QString()); },
            [] { return Bytes().W(21).S(10).S(20).Str(""); }, {}},
        {"MoveTo", [](TKemCanvas& c) { c.MoveTo(3, 4); }, [] { return Bytes().W(23).S(3).S(4); }, {"MoveToEx(3,4)"}},
        {"LineTo", [](TKemCanvas& c) { c.LineTo(30, 40); }, [] { return Bytes().W(24).S(30).S(40); },
            {"LineTo(30,40)"}},
        {"PTextOut", [](TKemCanvas& c) { c.PTextOut(1, 2, kText, 2); },
            [] { return Bytes().W(25).S(1).S(2).Chars("ab"); }, {"TextOutW(1,2,\"ab\")"}},
        {"ExtTextout", [](TKemCanvas& c) { c.ExtTextout(1, 2, 4, Rect(0, 0, 9, 9), kText, 3); },
            [] { return Bytes().W(26).S(1).S(2).W(4).R(0, 0, 9, 9).Chars("abc"); },
            {"ExtTextOutW(1,2,4,[0,0,9,9],\"abc\""}},
        {"TextRect", [](TKemCanvas& c) { c.TextRect(Rect(0, 0, 50, 20), 5, 6, "t"); },
            [] { return Bytes().W(27).R(0, 0, 50, 20).S(5).S(6).Str("t"); }, {"ExtTextOutW(5,6,6,[0,0,50,20],\"t\""}},
        {"FillRect", [](TKemCanvas& c) { c.FillRect(Rect(1, 2, 3, 4)); }, [] { return Bytes().W(28).R(1, 2, 3, 4); },
            {"FillRect([1,2,3,4],BRUSH("}},
        {"Rectangle", [](TKemCanvas& c) { c.Rectangle(1, 2, 3, 4); }, [] { return Bytes().W(29).R(1, 2, 3, 4); },
            {"Rectangle(1,2,3,4)"}},
        {"RoundRect", [](TKemCanvas& c) { c.RoundRect(1, 2, 30, 40, 5, 6); },
            [] { return Bytes().W(30).R(1, 2, 30, 40).S(5).S(6); }, {"RoundRect(1,2,30,40,5,6)"}},
        {"Ellipse", [](TKemCanvas& c) { c.Ellipse(1, 2, 30, 40); }, [] { return Bytes().W(31).R(1, 2, 30, 40); },
            {"Ellipse(1,2,30,40)"}},
        {"Draw", [&s](TKemCanvas& c) { c.Draw(5, 6, &s.bitmap); },
            [&s] { return Bytes().W(32).S(5).S(6).W(1).Data(s.bmp); }, drawn + QStringList{"StretchBlt(5,6,4,3,"}},
        {"Draw nothing", [](TKemCanvas& c) { c.Draw(5, 6, nullptr); }, none, {}},
        {"Draw an empty graphic", [&s](TKemCanvas& c) { c.Draw(5, 6, &s.emptyBitmap); }, none, {}},
        {"StretchDraw", [&s](TKemCanvas& c) { c.StretchDraw(Rect(0, 0, 40, 30), &s.bitmap); },
            [&s] { return Bytes().W(33).R(0, 0, 40, 30).W(1).Data(s.bmp); },
            drawn + QStringList{"StretchBlt(0,0,40,30,"}},
        {"StretchDraw nothing", [](TKemCanvas& c) { c.StretchDraw(Rect(0, 0, 40, 30), nullptr); }, none, {}},
        {"ShadeRect", [](TKemCanvas& c) { c.ShadeRect(Rect(0, 0, 40, 30), spMedium); },
            [] { return Bytes().W(34).R(0, 0, 40, 30).S(spMedium); },
            {"SetBkMode(1)", "FillRect([0,0,40,30],BRUSH(3,8x8,"}},
        {"SetBkColor", [](TKemCanvas& c) { c.SetBkColor(0x0000FF); }, [] { return Bytes().W(35).L(0x0000FF); },
            {"SetBkColor(RGB(255,0,0))"}},
        {"TextJustify",
            [](TKemCanvas& c) { c.TextJustify(Rect(0, 0, 400, 30), 0, 0, "a b", false, Rect(0, 0, 300, 30)); },
            [] { return Bytes().W(37).R(0, 0, 400, 30).S(0).S(0).Str("a b").B(false).R(0, 0, 300, 30); },
            {"MoveToEx(0,0)", "TextOutW(0,0,\"a\")", "TextOutW(0,0,\"b\")"}},
        {"DrawBitmap", [&s](TKemCanvas& c) { c.DrawBitmap(5, 6, &s.bmpFile); },
            [&s] { return Bytes().W(38).S(5).S(6).Data(s.bmp); }, drawn + QStringList{"StretchDIBits(5,6,"}},
        {"DrawBitmap without data", [&s](TKemCanvas& c) { c.DrawBitmap(5, 6, &s.nothing); }, none, {}},
        {"DrawBitmap without a stream", [](TKemCanvas& c) { c.DrawBitmap(5, 6, nullptr); }, none, {}},
        {"StretchDrawBitmap", [&s](TKemCanvas& c) { c.StretchDrawBitmap(Rect(0, 0, 40, 30), &s.bmpFile); },
            [&s] { return Bytes().W(39).R(0, 0, 40, 30).Data(s.bmp); },
            drawn + QStringList{"StretchDIBits(0,0,41,31,"}},
        {"StretchDrawBitmap without data", [&s](TKemCanvas& c) { c.StretchDrawBitmap(Rect(0, 0, 4, 3), &s.nothing); },
            none, {}},
        {"RtfDraw", [&s](TKemCanvas& c) { c.RtfDraw(Rect(0, 0, 400, 300), &s.rtfText, 0, -1, true); },
            [&s] { return Bytes().W(40).L(int(s.rtf.size()) + 25).R(0, 0, 400, 300).B(true).L(0).L(-1).Data(s.rtf); },
            {"SetBkColor(RGB(255,255,255))", "SetTextColor(RGB(0,0,0))", "ExtTextOutW(0,67,0,NULL,\"Hello\""}},
        {"RtfDraw without data", [&s](TKemCanvas& c) { c.RtfDraw(Rect(0, 0, 4, 3), &s.nothing, 0, -1, true); }, none,
            {}},
        {"DrawCheckBox", [](TKemCanvas& c) { c.DrawCheckBox(Rect(0, 0, 40, 30), kcsCheck, clRed, 2); },
            [] { return Bytes().W(41).R(0, 0, 40, 30).S(kcsCheck).L(clRed).S(2); },
            {"SelectObject(PEN(0,2,RGB(255,0,0)))", "MoveToEx(33,3)", "LineTo(20,28)", "LineTo(12,15)"}},
        {"DrawShapeType", [](TKemCanvas& c) { c.DrawShapeType(dtChord, 1, 2, 3, 4, 5, 6, 7, 8); },
            [] { return Bytes().W(42).S(dtChord).L(1).L(3).L(5).L(7).L(2).L(4).L(6).L(8); },
            {"Chord(1,2,3,4,5,6,7,8)"}},
        {"Arc", [](TKemCanvas& c) { c.Arc(1, 2, 3, 4, 5, 6, 7, 8); },
            [] { return Bytes().W(42).S(dtArc).L(1).L(3).L(5).L(7).L(2).L(4).L(6).L(8); }, {"Arc(1,2,3,4,5,6,7,8)"}},
        {"Chord", [](TKemCanvas& c) { c.Chord(1, 2, 3, 4, 5, 6, 7, 8); },
            [] { return Bytes().W(42).S(dtChord).L(1).L(3).L(5).L(7).L(2).L(4).L(6).L(8); },
            {"Chord(1,2,3,4,5,6,7,8)"}},
        {"Pie", [](TKemCanvas& c) { c.Pie(1, 2, 3, 4, 5, 6, 7, 8); },
            [] { return Bytes().W(42).S(dtPie).L(1).L(3).L(5).L(7).L(2).L(4).L(6).L(8); }, {"Pie(1,2,3,4,5,6,7,8)"}},
        {"PolyDrawType", [](TKemCanvas& c) { c.PolyDrawType(ptPolyLine, kTriangle); },
            [] { return Bytes().W(43).S(ptPolyLine).S(3).L(1).L(2).L(30).L(4).L(5).L(60); },
            {"Polyline([1,2;30,4;5,60])"}},
        {"Polygon", [](TKemCanvas& c) { c.Polygon(kTriangle); },
            [] { return Bytes().W(43).S(ptPolygon).S(3).L(1).L(2).L(30).L(4).L(5).L(60); },
            {"Polygon([1,2;30,4;5,60])"}},
        {"Polyline", [](TKemCanvas& c) { c.Polyline(kTriangle); },
            [] { return Bytes().W(43).S(ptPolyLine).S(3).L(1).L(2).L(30).L(4).L(5).L(60); },
            {"Polyline([1,2;30,4;5,60])"}},
        {"Print3of9Barcode", [](TKemCanvas& c) { c.Print3of9Barcode(0, 0, 0, 50, 2, 6, false, false, "A1"); },
            [] { return Bytes().W(44).S(0).S(0).S(0).S(50).S(2).S(6).B(false).B(false).Str("A1"); },
            {"FillRect([0,0,2,50],BRUSH("}},
        {"Print2of5Barcode", [](TKemCanvas& c) { c.Print2of5Barcode(3, 4, 40, 50, 2, 6, true, true, "12"); },
            [] { return Bytes().W(45).S(3).S(4).S(40).S(50).S(2).S(6).B(true).B(true).Str("12"); },
            {"FillRect([3,4,43,5],BRUSH("}},
    };
}

// Whether calls holds the expected starts in order.
bool CallsInOrder(const QStringList& calls, const QStringList& expected)
{
    // Scans calls once from the front: each expected start must match a call after the previous
    // match, with any calls between. For calls A, x, B the starts A then B match but B then A do
    // not; an empty expected list always matches.
    qsizetype at = 0;
    for (const QString& start : expected) {
        while (at < calls.size() && !calls[at].startsWith(start))
            ++at;
        if (at == calls.size())
            return false;
        ++at;
    }
    return true;
}

// Failure text with each call on its own line.
std::string Shown(const QStringList& calls) { return calls.join(QLatin1Char('\n')).toStdString(); }

} // namespace

class KemOutCanvasTest : public FakePrinterTest {};

TEST_F(KemOutCanvasTest, EachOperationDrawsOnTheDevice)
{
    // Each operation gets a fresh canvas, so objects selected by one never carry into the next.
    for (const Operation& op : Operations()) {
        SCOPED_TRACE(op.name);
        DrawingCanvas d;
        op.draw(d.canvas);
        const QStringList calls = d.dc.Calls();
        // No expected calls means the device must stay untouched, not that the check is skipped.
        if (op.deviceCalls.isEmpty())
            EXPECT_TRUE(calls.isEmpty()) << Shown(calls);
        else
            EXPECT_TRUE(CallsInOrder(calls, op.deviceCalls)) << Shown(calls);
    }
}

TEST_F(KemOutCanvasTest, EachOperationRecordsItsRecordAndDrawsNothing)
{
    InstallStandard();
    for (TKemDestination destination : {kdKemFile, kdPreview}) {
        for (const Operation& op : Operations()) {
            SCOPED_TRACE(op.name);
            TKemOutput job;
            job.SetDestination(destination);
            job.BeginDoc();
            // Even a canvas bound to a device context only records.
            TRecordingDC dc;
            job.KemCanvas().SetHandle(dc.DC);
            TKemStream& records = *job.KemFile()->Stream();
            // Only what the operation appends after the point BeginDoc reached is compared.
            const qint64 before = records.Size();
            op.draw(job.KemCanvas());
            records.SetPosition(before);
            QByteArray written(int(records.Size() - before), Qt::Uninitialized);
            records.ReadBuffer(written.data(), written.size());
            // Hex with spaces so a failure shows which byte differs.
            EXPECT_EQ(written.toHex(' ').toStdString(), op.record().b.toHex(' ').toStdString())
                << "destination " << destination;
            EXPECT_TRUE(dc.Calls().isEmpty()) << Shown(dc.Calls());
            // Each iteration closes its own job before the next opens.
            job.EndDoc();
        }
    }
}

TEST_F(KemOutCanvasTest, NowhereNeitherRecordsNorDraws)
{
    DrawingCanvas d;
    // After switching to kdNoWhere, neither the table's operations nor font, pen, brush and angle
    // changes may reach the bound device.
    d.canvas.SetDestination(kdNoWhere);
    for (const Operation& op : Operations())
        op.draw(d.canvas);
    d.canvas.Font()->SetSize(20);
    d.canvas.Pen()->SetWidth(3);
    d.canvas.Brush()->SetColor(clRed);
    d.canvas.SetFontAngle(90);
    TBrush brush;
    d.canvas.SetBrush(&brush);
    EXPECT_TRUE(d.dc.Calls().isEmpty()) << Shown(d.dc.Calls());
}

TEST_F(KemOutCanvasTest, TheFontReachesTheDeviceAtTheCanvasResolution)
{
    DrawingCanvas d;
    // 10 points at 600 dpi is MulDiv(10, 600, 72), 83.33 rounded to 83 and negated; 12 points
    // gives exactly -100.
    d.canvas.Font()->SetSize(10);
    EXPECT_EQ(d.canvas.LogFont().lfHeight, -83);
    EXPECT_TRUE(CallsInOrder(d.dc.Calls(), {"SelectObject(FONT(-83,"}));
    // Escapement is in tenths of a degree, so 90 becomes 900.
    d.canvas.SetFontAngle(90);
    EXPECT_EQ(d.canvas.LogFont().lfEscapement, 900);
    EXPECT_TRUE(CallsInOrder(d.dc.Calls(), {"SelectObject(FONT(-83,0,900,"}));
    d.canvas.Font()->SetSize(12);
    EXPECT_EQ(d.canvas.LogFont().lfEscapement, 0) << "an ordinary change takes the font object's escapement";
    EXPECT_EQ(d.canvas.LogFont().lfHeight, -100);
}

TEST_F(KemOutCanvasTest, AnEqualFontIsMadeCurrentOnceAfterBinding)
{
    const TFont same;
    // The same height rule applied to the default font size.
    const QString height = QStringLiteral("SelectObject(FONT(%1,").arg(-MulDiv(same.Size(), 600, 72));
    DrawingCanvas d;
    d.canvas.SetFont(&same);
    EXPECT_TRUE(CallsInOrder(d.dc.Calls(), {height})) << Shown(d.dc.Calls());
    d.dc.Clear();
    // Setting an equal font a second time must make no device call at all.
    d.canvas.SetFont(&same);
    EXPECT_TRUE(d.dc.Calls().isEmpty()) << Shown(d.dc.Calls());
    TRecordingDC other(600);
    d.canvas.SetHandle(other.DC);
    d.canvas.SetFont(&same);
    EXPECT_TRUE(CallsInOrder(other.Calls(), {height})) << "a new device context gets the font again";
    // Rebound to d.dc because other is destroyed before d, whose destructor unbinds the canvas.
    d.canvas.SetHandle(d.dc.DC);

    InstallStandard();
    TKemOutput job;
    job.SetDestination(kdKemFile);
    job.BeginDoc();
    TKemStream& records = *job.KemFile()->Stream();
    const qint64 before = records.Size();
    job.KemCanvas().SetFont(&same);
    // A select record is a 16-bit record type plus a 16-bit object index, as the brush checks
    // below spell out.
    EXPECT_EQ(records.Size() - before, 4) << "one select record";
    EXPECT_NE(job.KemFile()->CurrFont(), -1);
    const qint64 after = records.Size();
    job.KemCanvas().SetFont(&same);
    EXPECT_EQ(records.Size(), after);
    job.EndDoc();
}

TEST_F(KemOutCanvasTest, BrushSetsTheBackgroundModeByItsStyle)
{
    DrawingCanvas d;
    d.canvas.Brush()->SetStyle(bsClear);
    // A clear brush puts the device into transparent background mode, a solid one into opaque.
    EXPECT_EQ(GetBkMode(d.dc.DC), TRANSPARENT);
    d.canvas.TextRect(Rect(0, 0, 50, 20), 5, 6, QStringLiteral("t"));
    // The options argument is 4 here, against 6 for the table's TextRect with the default brush.
    EXPECT_TRUE(CallsInOrder(d.dc.Calls(), {"ExtTextOutW(5,6,4,"})) << "a clear brush paints no background";
    d.canvas.Brush()->SetStyle(bsSolid);
    EXPECT_EQ(GetBkMode(d.dc.DC), OPAQUE);
}

TEST_F(KemOutCanvasTest, GraphicsTakeTheBrushAndFontColours)
{
    DrawingCanvas d;
    d.canvas.Brush()->SetColor(clYellow);
    d.canvas.Font()->SetColor(clBlue);
    // Cleared after the colour changes so only the bitmap draw is checked: yellow must become the
    // background colour and blue the text colour.
    d.dc.Clear();
    d.canvas.StretchDrawBitmap(Rect(0, 0, 8, 6), &Sample().bmpFile);
    EXPECT_TRUE(
        CallsInOrder(d.dc.Calls(), {"SetBkColor(RGB(255,255,0))", "SetTextColor(RGB(0,0,255))", "StretchDIBits("}))
        << Shown(d.dc.Calls());
}

TEST_F(KemOutCanvasTest, DeviceObjectsAreMadeOnceAndReleasedOnUnbind)
{
    DrawingCanvas d;
    d.canvas.Pen()->SetWidth(2);
    // SelectPen creates the pen on first use and selects it into the device; asking again returns
    // the same handle until the pen changes.
    HPEN pen = d.canvas.SelectPen();
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(d.canvas.SelectPen(), pen) << "reused until the next change";
    EXPECT_EQ(GetCurrentObject(d.dc.DC, OBJ_PEN), pen);
    // Unbinding swaps a stock pen into the device before deleting its own, and GetObjectType
    // returns 0 for a deleted handle.
    d.canvas.SetHandle(nullptr);
    EXPECT_EQ(GetObjectType(pen), 0u) << "the canvas deleted its pen";
    EXPECT_NE(GetCurrentObject(d.dc.DC, OBJ_PEN), pen) << "the stock pen replaced it first";
}

TEST_F(KemOutCanvasTest, ThePageFileKeepsEachObjectOnce)
{
    InstallStandard();
    TKemOutput job;
    job.SetDestination(kdKemFile);
    job.BeginDoc();
    TKemCanvas& canvas = job.KemCanvas();
    TKemKemFile& file = *job.KemFile();
    // Counts entries of one kind in the page file's object table.
    auto count = [&](TKemKemFileObjectTypes kind) {
        int n = 0;
        for (const auto& object : file.Objects())
            n += object->ObjectType == kind;
        return n;
    };
    // Returns only the bytes one step appends to the record stream.
    auto written = [&](const std::function<void()>& step) {
        const qint64 before = file.Stream()->Size();
        step();
        file.Stream()->SetPosition(before);
        QByteArray bytes(int(file.Stream()->Size() - before), Qt::Uninitialized);
        file.Stream()->ReadBuffer(bytes.data(), bytes.size());
        return bytes;
    };
    const int brushes = count(kotBrush);
    TBrush red;
    red.SetColor(clRed);
    // A new brush adds one table entry and exactly one select record naming its index.
    const QByteArray first = written([&] { canvas.SetBrush(&red); });
    EXPECT_EQ(count(kotBrush), brushes + 1);
    const int redIndex = file.CurrBrush();
    EXPECT_EQ(first.toHex(' ').toStdString(), Bytes().W(4).S(redIndex).b.toHex(' ').toStdString())
        << "a new brush: recorded once, not by both the setter and its change handler";
    TPen wide;
    wide.SetWidth(4);
    const QByteArray pen = written([&] { canvas.SetPen(&wide); });
    EXPECT_EQ(pen.toHex(' ').toStdString(), Bytes().W(4).S(file.CurrPen()).b.toHex(' ').toStdString());
    // Selecting the same brush again repeats the select record without a new entry.
    EXPECT_EQ(written([&] { canvas.SetBrush(&red); }).toHex(' ').toStdString(),
        Bytes().W(4).S(redIndex).b.toHex(' ').toStdString())
        << "the same brush again: one select record, no new entry";
    EXPECT_EQ(count(kotBrush), brushes + 1);

    const int fonts = count(kotFont);
    // Sizes 14, 15, then 14 again yield two font entries; the return to 14 writes only a select of
    // the entry made first.
    canvas.Font()->SetSize(14);
    const int size14 = file.CurrFont();
    canvas.Font()->SetSize(15);
    EXPECT_EQ(written([&] { canvas.Font()->SetSize(14); }).toHex(' ').toStdString(),
        Bytes().W(4).S(size14).b.toHex(' ').toStdString());
    EXPECT_EQ(count(kotFont), fonts + 2) << "two distinct fonts";

    const int pens = count(kotPen);
    // Widths 3, 1 and 3 are expected to add only two pen entries.
    canvas.Pen()->SetWidth(3);
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetWidth(3);
    EXPECT_EQ(count(kotPen), pens + 2) << "two distinct pens";
    job.EndDoc();
}

TEST_F(KemOutCanvasTest, BarCodesFillTheirBarsWithTheCanvasBrush)
{
    DrawingCanvas d;
    d.canvas.Brush()->SetColor(clRed);
    // Cleared after the colour change so only the barcode's calls remain; each must be a FillRect
    // with the red brush, the first at the print position 5, 6.
    d.dc.Clear();
    TKem3of9BarCode code;
    code.SetHeight(20);
    code.Print(d.canvas, 5, 6, QStringLiteral("A"));
    const QStringList calls = d.dc.Calls();
    ASSERT_FALSE(calls.isEmpty());
    for (const QString& call : calls)
        EXPECT_TRUE(call.startsWith(QLatin1String("FillRect(")) && call.contains(QLatin1String("RGB(255,0,0)")))
            << call.toStdString();
    EXPECT_TRUE(calls.first().startsWith(QLatin1String("FillRect([5,6,")));
}
