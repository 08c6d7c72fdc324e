/*
 * Tests how an image label places its picture, using a table of cases. Each case builds a label
 * from one source: a bitmap picture, PNG bytes passed through a graphic variable, nothing at all,
 * a BMP whose header gives zero rows, or unreadable bytes. The test prints the label and compares
 * the drawn image's x, y, w, h, the rectangle of its single border, the height the label spends,
 * and the height a 20-pixel stretching band takes around it. The fixture helpers build those byte
 * sources and parse the recorded device calls. A designer test checks that an inactive variable
 * falls back to the label's own picture.
 */
#include "tests/report/QorPrintFixture.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"
#include "platform/rtl/Streams.h"
#include "report/QorVar.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

namespace {

// The kinds of image source a case can use; ImageLabel turns each one into a picture or a bound
// variable.
enum TSource { srcBitmap, srcPng, srcEmpty, srcFlatBitmap, srcGarbage };

// The image size is the source's and the label size is the label's own. The four flags map onto
// SetStretch, SetAspect, SetCenter and SetBorderAspect. The band height is never below 20: a label
// spending 15 or 5 gives 20, while one spending 55 gives 55.
struct TImageCase {
    const char* what;
    TSource source;
    int imageWidth, imageHeight;
    int labelWidth, labelHeight;
    bool stretch, aspect, center, borderAspect;
    const char* drawn;  // the device call's x,y,w,h; a stretched bitmap covers its right and bottom edges
    const char* border; // l,t,r,b
    int spend;          // the height the label takes
    int band;           // the chunk of a 20-pixel stretching band holding it
};

// The label sits at 10, 5 on the detail band: printed, its rectangle starts at 58, 53.
const TImageCase ImageCases[] = {
    {"natural size", srcBitmap, 50, 50, 100, 50, false, false, false, false, "58,53,50,50", "58,53,109,104", 55, 55},
    {"natural size, centred", srcBitmap, 50, 50, 100, 50, false, false, true, false, "83,53,50,50", "83,53,134,104", 55,
        55},
    {"stretched", srcBitmap, 50, 50, 100, 50, true, false, false, false, "58,53,101,51", "58,53,158,103", 55, 55},
    {"aspect", srcBitmap, 50, 50, 100, 50, true, true, false, false, "58,53,51,51", "58,53,158,103", 55, 55},
    // 50 x 50 starting 25 pixels to the right.
    {"aspect, centred", srcBitmap, 50, 50, 100, 50, true, true, true, false, "83,53,51,51", "58,53,158,103", 55, 55},
    {"aspect, centred, border to the image", srcBitmap, 50, 50, 100, 50, true, true, true, true, "83,53,51,51",
        "83,53,133,103", 55, 55},
    {"tall image", srcBitmap, 50, 100, 100, 50, true, true, true, true, "95,53,26,51", "95,53,120,103", 55, 55},
    {"wide image", srcBitmap, 200, 20, 100, 50, true, true, true, true, "58,73,101,11", "58,73,158,83", 55, 55},
    // The square in a 40 x 20 label: 20 x 20, 10 pixels in.
    {"square in 40 x 20", srcBitmap, 50, 50, 40, 20, true, true, true, false, "68,53,21,21", "58,53,98,73", 25, 25},
    // At its natural size the image sets the height the band takes.
    {"300 pixels high", srcBitmap, 30, 300, 40, 10, false, false, false, false, "58,53,30,300", "58,53,89,354", 305,
        305},
    {"300 pixels high, stretched", srcBitmap, 30, 300, 40, 10, true, false, false, false, "58,53,41,11", "58,53,98,63",
        15, 20},
    {"picture from a graphic field", srcPng, 50, 50, 100, 50, true, true, true, false, "83,53,50,50", "58,53,158,103",
        55, 55},
    // Nothing to draw: background and border only, and no division by a zero size.
    {"empty picture", srcEmpty, 0, 0, 100, 50, true, true, true, true, nullptr, "58,53,158,103", 55, 55},
    {"image without height", srcFlatBitmap, 50, 50, 100, 50, true, true, true, true, nullptr, "58,53,158,103", 55, 55},
    {"label without height", srcBitmap, 50, 50, 100, 0, true, true, true, true, nullptr, "58,53,158,53", 5, 20},
    {"label without width", srcBitmap, 50, 50, 0, 50, true, true, false, false, nullptr, "58,53,58,103", 55, 55},
    {"unreadable bytes", srcGarbage, 0, 0, 100, 50, false, false, false, false, nullptr, "58,53,158,103", 55, 55},
};

class QorImageTest : public QorPrintTest {
protected:
    // A BMP file of a white image.
    static QByteArray BmpBytes(int width, int height)
    {
        // Saves a bitmap of the given size and copies the saved stream's bytes into the array.
        TBitmap bitmap(width, height);
        TMemoryStream stream;
        bitmap.SaveToStream(stream);
        return QByteArray(static_cast<const char*>(stream.Memory()), int(stream.Size()));
    }

    static QByteArray PngBytes(int width, int height)
    {
        // The PNG is filled red and encoded through Qt's image writer into memory.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // A graphic variable of the page holding the bytes behind a graphic field's header.
    TQorVar* GraphicVar(const QByteArray& bytes)
    {
        auto* var = Make<TQorVar>(Form.get(), Page, QStringLiteral("Photo"));
        var->SetDataType(dtypeGraphic);
        var->Initialize();
        // The field is an 8-byte header followed by the image bytes. Its last four bytes hold the
        // byte count, written in native byte order by memcpy.
        QByteArray field(8, '\0');
        const quint16 one = 1;
        const quint16 kind = 256;
        const quint32 length = quint32(bytes.size());
        std::memcpy(field.data(), &one, 2);
        std::memcpy(field.data() + 2, &kind, 2);
        std::memcpy(field.data() + 4, &length, 4);
        field += bytes;
        TMemoryStream stream;
        stream.WriteBuffer(field.constData(), field.size());
        var->SetAsStream(&stream);
        return var;
    }

    // Every label gets a single border, so Border() always has four bars to read.
    TQorImageLabel* ImageLabel(const TImageCase& c)
    {
        auto* label = MakeLabel<TQorImageLabel>(Parts.Detail, "Image1", 10, 5, c.labelWidth, c.labelHeight);
        label->SetStretch(c.stretch);
        label->SetAspect(c.aspect);
        label->SetCenter(c.center);
        label->SetBorderAspect(c.borderAspect);
        label->SetBorderType(btSingle);
        switch (c.source) {
        case srcBitmap: {
            TBitmap bitmap(c.imageWidth, c.imageHeight);
            TPicture picture;
            picture.SetGraphic(&bitmap);
            label->SetPicture(&picture);
            break;
        }
        case srcPng: label->SetVariable(GraphicVar(PngBytes(c.imageWidth, c.imageHeight))); break;
        case srcFlatBitmap: {
            // A BMP whose header says 0 rows.
            QByteArray bytes = BmpBytes(c.imageWidth, c.imageHeight);
            // Offset 22 is the 4-byte height field of the standard BMP info header; zeroing it
            // leaves the width but gives no rows.
            std::memset(bytes.data() + 22, 0, 4);
            label->SetVariable(GraphicVar(bytes));
            break;
        }
        case srcGarbage: label->SetVariable(GraphicVar(QByteArray("no picture here"))); break;
        // With no picture and no variable, the label has nothing to draw.
        case srcEmpty: break;
        }
        return label;
    }

    // The x,y,w,h of every image drawn.
    QStringList Drawn() const
    {
        // Takes the first four arguments of each image drawing call, whatever the call is named.
        QStringList drawn;
        for (const QString& call :
            Calls({QStringLiteral("StretchDIBits("), QStringLiteral("StretchBlt("), QStringLiteral("BitBlt(")}))
            drawn << call.section(QLatin1Char('('), 1).section(QLatin1Char(','), 0, 3);
        return drawn;
    }

    // The rectangle of the single border: its top and bottom bars.
    QString Border() const
    {
        // Any count other than the single border's four bars is returned as text, so the
        // comparison shows what was drawn instead.
        const QStringList bars = Bars();
        if (bars.size() != 4)
            return QStringLiteral("%1 bars").arg(bars.size());
        const QStringList top = bars[0].section(QLatin1Char(' '), 0, 0).split(QLatin1Char(','));
        const QStringList bottom = bars[3].section(QLatin1Char(' '), 0, 0).split(QLatin1Char(','));
        // Bars end one pixel past the edge, hence right minus one. For example, a top bar
        // 58,53,110,54 and a bottom bar starting at 104 give 58,53,109,104.
        return QStringLiteral("%1,%2,%3,%4").arg(top[0], top[1]).arg(top[2].toInt() - 1).arg(bottom[1]);
    }
};

class QorCtrlImage : public QorImageTest, public testing::WithParamInterface<TImageCase> {};

TEST_P(QorCtrlImage, StretchAspectAndCentrePlaceTheImage)
{
    // After StartPrint the label has work left. With 1000 pixels available, the height spent and
    // the height printed must agree.
    const TImageCase& c = GetParam();
    TQorImageLabel* label = ImageLabel(c);
    label->StartPrint();
    ASSERT_FALSE(label->EndPrint());
    EXPECT_EQ(label->SpendHeight(Page, 1000), c.spend);
    Dc.Clear();
    EXPECT_EQ(label->PrintHeight(Page, 1000, 20), c.spend);
    EXPECT_TRUE(label->EndPrint());
    EXPECT_EQ(Drawn(), c.drawn ? QStringList{c.drawn} : QStringList{});
    EXPECT_EQ(Border(), QString::fromLatin1(c.border));

    // Printing the same label again inside a 20-pixel stretching band gives the band height from
    // the table.
    TQorBand* band = Parts.Detail;
    band->SetStretch(true);
    band->SetHeight(20);
    band->StartPrint();
    EXPECT_EQ(band->PrintHeight(Page, 1000), c.band);
    EXPECT_TRUE(band->EndPrint());
}

// Test names keep only the letters and digits of each case's description, so "aspect, centred"
// becomes aspectcentred, as gtest names require.
INSTANTIATE_TEST_SUITE_P(
    Cases, QorCtrlImage, testing::ValuesIn(ImageCases), [](const testing::TestParamInfo<TImageCase>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

class QorCtrlImageDesign : public QorImageTest {};

TEST_F(QorCtrlImageDesign, TheDesignerFramesTheLabelAndFallsBackToThePicture)
{
    Form->SetDesigning(true);
    // The placement and border fields are not used here, since this test checks its own values.
    TQorImageLabel* label
        = ImageLabel({"design", srcBitmap, 50, 50, 100, 50, false, false, false, false, "", "", 0, 0});
    auto* var = Make<TQorVar>(Form.get(), Page, QStringLiteral("Photo"));
    var->SetDataType(dtypeGraphic);
    var->SetActive(false);
    // The variable is inactive, so painting has to fall back to the label's picture.
    label->SetVariable(var);
    Dc.Clear();
    label->PaintTo(Dc.DC);
    // An inactive variable has nothing to show: the picture stands in, at the natural
    // size, and the frame is the label's.
    EXPECT_TRUE(var->Initialized());
    // The picture appears at its natural 50 x 50 size, because stretch is off in this case.
    EXPECT_EQ(Drawn(), QStringList{"0,0,50,50"});
    EXPECT_EQ(Border(), QStringLiteral("0,0,99,49"));
}

} // namespace
