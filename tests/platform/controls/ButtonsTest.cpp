#include "platform/app/Screen.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Streaming.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"
#include "platform/rtl/Exceptions.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TButtonsFixture : ::testing::Test {
    void SetUp() override
    {
        Screen->SetPixelsPerInch(96);
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 200, 120);
        Form->SetColor(clWhite);
    }
    void TearDown() override
    {
        DestroyObject(Form);
        Screen->SetPixelsPerInch(0);
    }
    TSpeedButton* Button(int group, int left)
    {
        auto* b = new TSpeedButton(Form);
        b->SetParent(Form);
        b->SetBounds(left, 0, 23, 22);
        b->SetGroupIndex(group);
        return b;
    }
    TForm* Form = nullptr;
};

using TSpeedButtonTest = TButtonsFixture;

TEST_F(TSpeedButtonTest, GroupKeepsOneButtonDownAndClicksFire)
{
    TSpeedButton* a = Button(1, 0);
    TSpeedButton* b = Button(1, 30);
    TSpeedButton* other = Button(2, 60);
    TSpeedButton* plain = Button(0, 90);
    std::vector<QString> clicks;
    for (TSpeedButton* s : {a, b, other, plain})
        s->SetOnClick(TNotifyEvent([&clicks, s](TObject* sender) {
            EXPECT_EQ(sender, s);
            clicks.push_back(QString::number(s->Down()));
        }));
    a->SetDown(true);
    other->SetDown(true);
    EXPECT_TRUE(a->Down());
    b->SetDown(true);
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
    EXPECT_TRUE(other->Down()); // another group
    // The down button of a group without AllowAllUp stays down.
    b->SetDown(false);
    EXPECT_TRUE(b->Down());
    plain->SetDown(true);
    EXPECT_FALSE(plain->Down()); // no group, never down
    EXPECT_TRUE(clicks.empty()); // Down from code fires nothing

    Form->Show();
    QTest::mouseClick(Form->Widget(), Qt::LeftButton, {}, QPoint(5, 5)); // on a
    EXPECT_TRUE(a->Down());
    EXPECT_FALSE(b->Down());
    QTest::mouseClick(Form->Widget(), Qt::LeftButton, {}, QPoint(5, 5)); // a again: stays down
    EXPECT_TRUE(a->Down());
    a->SetAllowAllUp(true);
    EXPECT_TRUE(b->AllowAllUp()); // shared by the group
    QTest::mouseClick(Form->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(a->Down());
    QTest::mouseClick(Form->Widget(), Qt::LeftButton, {}, QPoint(95, 5)); // plain
    // Pressed inside, released outside: no click.
    QTest::mousePress(Form->Widget(), Qt::LeftButton, {}, QPoint(35, 5));
    QTest::mouseRelease(Form->Widget(), Qt::LeftButton, {}, QPoint(35, 60));
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(clicks, (std::vector<QString>{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"),
                          QStringLiteral("0")}));
    a->SetEnabled(false);
    QTest::mouseClick(Form->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.size(), 4u);
}

TEST_F(TSpeedButtonTest, GlyphImagesFollowTheStateAndPaint)
{
    TSpeedButton* b = Button(1, 10);
    b->SetBounds(10, 10, 30, 30);
    b->SetFlat(true);
    // Four 10 x 10 images: red up, grey disabled, blue pressed, green down.
    TBitmap glyph(40, 10);
    const TColor colours[] = {clRed, clGray, clBlue, clLime};
    for (int i = 0; i < 4; ++i) {
        glyph.Canvas()->Brush()->SetColor(colours[i]);
        glyph.Canvas()->FillRect(Rect(i * 10, 0, i * 10 + 10, 10));
    }
    b->SetGlyph(&glyph);
    EXPECT_THROW(b->SetNumGlyphs(5), EInvalidArgument);
    b->SetNumGlyphs(4);
    b->SetMargin(2);
    struct TCase {
        bool enabled;
        bool down;
        int index;
        QRgb colour;
    };
    for (const TCase& c : {TCase{true, false, 0, qRgb(255, 0, 0)}, TCase{false, false, 1, qRgb(128, 128, 128)},
             TCase{true, true, 3, qRgb(0, 255, 0)}}) {
        b->SetEnabled(c.enabled);
        b->SetDown(c.down);
        EXPECT_EQ(b->GlyphIndex(), c.index);
        Form->Show();
        const QImage shot = Form->GrabImage();
        // Glyph at margin 2, vertically centred; a down button draws one pixel lower right.
        const int shift = c.down ? 1 : 0;
        EXPECT_EQ(shot.pixel(10 + 2 + 5 + shift, 10 + 15 + shift) & 0xFFFFFF, c.colour & 0xFFFFFF) << c.index;
        // Flat and up: no frame.
        if (!c.down)
            EXPECT_EQ(shot.pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu);
    }
    b->SetNumGlyphs(2);
    b->SetEnabled(true);
    EXPECT_EQ(b->GlyphIndex(), 0); // down image missing: the up image
}

TEST_F(TSpeedButtonTest, TheAcceleratorMarkIsNotPainted)
{
    TSpeedButton* b = Button(0, 10);
    b->SetBounds(10, 10, 80, 25);
    Form->Show();
    auto shot = [&](const char* caption) {
        b->SetCaption(QString::fromLatin1(caption));
        return Form->GrabImage();
    };
    EXPECT_EQ(shot("&Close"), shot("Close"));
    EXPECT_NE(shot("A&&B"), shot("AB")) << "a doubled mark paints one ampersand";
}

TEST_F(TSpeedButtonTest, StreamsItsProperties)
{
    RegisterClasses({&TSpeedButton::StaticClass()});
    TSpeedButton* b = Button(3, 4);
    b->SetName(QStringLiteral("Zoom"));
    b->SetDown(true);
    b->SetFlat(true);
    b->SetAllowAllUp(true);
    b->SetMargin(5);
    b->SetCaption(QStringLiteral("Go"));
    const QString text = WriteComponentText(Form);
    for (const char* line : {"GroupIndex = 3", "Down = True", "Flat = True", "AllowAllUp = True", "Margin = 5"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;
    auto* copy = new TForm(nullptr);
    ReadComponentText(text, copy);
    auto* read = static_cast<TSpeedButton*>(copy->FindComponent(QStringLiteral("Zoom")));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->Down());
    EXPECT_EQ(read->GroupIndex(), 3);
    EXPECT_EQ(read->Margin(), 5);
    Free(copy);
}

using TImageTest = TButtonsFixture;

TEST_F(TImageTest, PlacesThePictureByStretchCenterAndAutoSize)
{
    auto* image = new TImage(Form);
    image->SetParent(Form);
    image->SetBounds(10, 10, 100, 60);
    EXPECT_EQ(image->DestRect(), Rect(0, 0, 0, 0));
    TBitmap bitmap(20, 10);
    bitmap.Canvas()->Brush()->SetColor(clRed);
    bitmap.Canvas()->FillRect(Rect(0, 0, 20, 10));
    image->Picture()->SetGraphic(&bitmap);
    EXPECT_EQ(image->DestRect(), Rect(0, 0, 20, 10));
    image->SetCenter(true);
    EXPECT_EQ(image->DestRect(), Rect(40, 25, 60, 35));
    image->SetStretch(true);
    EXPECT_EQ(image->DestRect(), Rect(0, 0, 100, 60));

    Form->Show();
    QImage shot = Form->GrabImage();
    EXPECT_EQ(shot.pixel(10 + 99, 10 + 59) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot.pixel(10 + 101, 10 + 30) & 0xFFFFFF, 0xFFFFFFu);
    image->SetStretch(false);
    shot = Form->GrabImage();
    EXPECT_EQ(shot.pixel(10 + 50, 10 + 30) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot.pixel(10 + 5, 10 + 5) & 0xFFFFFF, 0xFFFFFFu);

    image->SetAutoSize(true);
    EXPECT_EQ(image->BoundsRect(), Rect(10, 10, 30, 20));
    TBitmap larger(50, 40);
    TPicture picture;
    picture.SetGraphic(&larger);
    image->SetPicture(&picture);
    EXPECT_EQ(image->BoundsRect(), Rect(10, 10, 60, 50));
}

// ---------------------------------------------------------------------------------

// A 16-colour 4 x 2 glyph as the class library stores it (length, then the BMP file):
// top row red red blue blue, bottom row olive red blue olive.
const char* const GlyphData =
    "      7E000000424D7E00000000000000760000002800000004000000020000000100\n"
    "      0400000000000800000000000000000000001000000000000000000000000000\n"
    "      8000008000000080800080000000800080008080000080808000C0C0C0000000\n"
    "      FF0000FF000000FFFF00FF000000FF00FF00FFFF0000FFFFFF0039C3000099CC\n"
    "      0000}\n";
// A picture holding a 24-bit 2 x 2 bitmap: lime with a fuchsia lower-right pixel.
const char* const PictureData =
    "      07544269746D617046000000424D460000000000000036000000280000000200\n"
    "      0000020000000100180000000000100000000000000000000000000000000000\n"
    "      000000FF00FF00FF000000FF0000FF000000}\n";

QString GlyphForm(const QString& glyphData, const QString& pictureData)
{
    return QStringLiteral(
               "object GlyphForm: TForm\n"
               "  Left = 0\n"
               "  Top = 0\n"
               "  Width = 200\n"
               "  Height = 120\n"
               "  PixelsPerInch = 96\n"
               "  object Zoom: TSpeedButton\n"
               "    Left = 10\n"
               "    Top = 10\n"
               "    Width = 30\n"
               "    Height = 30\n"
               "    Flat = True\n"
               "    Glyph.Data = {\n") +
        glyphData +
        QStringLiteral(
            "  end\n"
            "  object Logo: TImage\n"
            "    Left = 100\n"
            "    Top = 10\n"
            "    Width = 40\n"
            "    Height = 40\n"
            "    Picture.Data = {\n") +
        pictureData +
        QStringLiteral(
            "    Stretch = True\n"
            "  end\n"
            "end\n");
}

struct TGlyphDataTest : ::testing::Test {
    void SetUp() override
    {
        Screen->SetPixelsPerInch(96);
        RegisterClasses({&TForm::StaticClass(), &TSpeedButton::StaticClass(), &TImage::StaticClass()});
    }
    void TearDown() override { Screen->SetPixelsPerInch(0); }
};

TEST_F(TGlyphDataTest, GlyphAndPictureLoadShowAndSaveBack)
{
    const QString text = GlyphForm(QString::fromLatin1(GlyphData), QString::fromLatin1(PictureData));
    auto* form = new TForm(nullptr);
    ReadComponentText(text, form);
    auto* zoom = static_cast<TSpeedButton*>(form->FindComponent(QStringLiteral("Zoom")));
    auto* logo = static_cast<TImage*>(form->FindComponent(QStringLiteral("Logo")));
    ASSERT_NE(zoom, nullptr);
    ASSERT_NE(logo, nullptr);
    ASSERT_EQ(zoom->Glyph()->Width(), 4);
    ASSERT_EQ(zoom->Glyph()->Height(), 2);
    ASSERT_NE(dynamic_cast<TBitmap*>(logo->Picture()->Graphic()), nullptr);
    EXPECT_EQ(logo->Picture()->Width(), 2);

    form->SetColor(clWhite);
    form->Show();
    const QImage shot = form->GrabImage();
    // The glyph is centred: x 10 + 13, y 10 + 14.
    EXPECT_EQ(shot.pixel(10 + 13 + 1, 10 + 14) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot.pixel(10 + 13 + 2, 10 + 14 + 1) & 0xFFFFFF, 0x0000FFu);
    // The picture stretched over 40 x 40: lime with a fuchsia lower-right quarter.
    EXPECT_EQ(shot.pixel(100 + 5, 10 + 5) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(shot.pixel(100 + 5, 10 + 35) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(shot.pixel(100 + 35, 10 + 35) & 0xFFFFFF, 0xFF00FFu);
    form->Hide();
    form->SetColor(clBtnFace);
    // A 16-colour glyph comes back as it was stored, not widened to 24 bits.
    EXPECT_EQ(WriteComponentText(form).toStdString(), text.toStdString());

    // Emptied, neither writes a Data value.
    zoom->SetGlyph(nullptr);
    logo->Picture()->SetGraphic(nullptr);
    const QString empty = WriteComponentText(form);
    EXPECT_FALSE(empty.contains(QLatin1String("Data"))) << empty.toStdString();
    // Drawn on, the glyph is written as a 24-bit bitmap that reads back the same.
    TBitmap drawn(3, 1);
    drawn.Canvas()->SetPixel(1, 0, clNavy);
    zoom->SetGlyph(&drawn);
    auto* copy = new TForm(nullptr);
    ReadComponentText(WriteComponentText(form), copy);
    const QImage glyph = static_cast<TSpeedButton*>(copy->FindComponent(QStringLiteral("Zoom")))->Glyph()->Image();
    ASSERT_EQ(glyph.size(), QSize(3, 1));
    EXPECT_EQ(glyph.pixel(1, 0) & 0xFFFFFF, 0x000080u);
    EXPECT_EQ(glyph.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    Free(copy);
    Free(form);
}

TEST_F(TGlyphDataTest, BrokenDataRaisesAClearError)
{
    const QString readError = QString::fromLatin1(SReadError);
    const QString bitmapError = QStringLiteral("Bitmap image is not valid");
    const QString longer = QStringLiteral("Graphic data is longer than its image");
    const QString picture = QString::fromLatin1(PictureData);
    const QString glyph = QString::fromLatin1(GlyphData);
    struct TCase {
        const char* what;
        QString glyph;
        QString picture;
        QString message;
    };
    const TCase cases[] = {
        {"no glyph length", QStringLiteral("}\n"), picture, readError},
        {"short glyph length", QStringLiteral("7E00}\n"), picture, readError},
        {"glyph length beyond the data", QStringLiteral("FFFFFF7F424D}\n"), picture, readError},
        {"glyph cut short", QString(glyph).replace(QLatin1String("      0000}"), QLatin1String("}")), picture,
            readError},
        {"no BMP file", QStringLiteral("0400000041414141}\n"), picture, bitmapError},
        {"BMP header cut short", QStringLiteral("06000000424D7E000000}\n"), picture, bitmapError},
        {"glyph bytes after the file", QString(glyph).replace(QLatin1String("0000}"), QLatin1String("000000}")),
            picture, longer},
        {"no picture class", glyph, QStringLiteral("}\n"), readError},
        {"picture class cut short", glyph, QStringLiteral("07544269}\n"), readError},
        {"unknown picture class", glyph, QStringLiteral("0354414200000000}\n"),
            QStringLiteral("Unknown picture class (TAB)")},
        {"empty picture class", glyph, QStringLiteral("00}\n"), QStringLiteral("Unknown picture class ()")},
        {"picture without its bitmap", glyph, QStringLiteral("07544269746D6170}\n"), readError},
        {"picture bitmap cut short", glyph, QStringLiteral("07544269746D617046000000424D}\n"), readError},
        {"metafile that is none", glyph, QStringLiteral("09544D65746166696C650800000041414141}\n"),
            QStringLiteral("Metafile is not valid")},
        {"JPEG that is none", glyph, QStringLiteral("0A544A504547496D6167650400000041414141}\n"),
            QStringLiteral("JPEG image is not valid")},
        {"picture bytes after the image", glyph, QString(picture).replace(QLatin1String("00}"), QLatin1String("0000}")),
            longer},
    };
    for (const TCase& c : cases) {
        auto* form = new TForm(nullptr);
        try {
            ReadComponentText(GlyphForm(c.glyph, c.picture), form);
            ADD_FAILURE() << c.what << ": read without error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message) << c.what;
            EXPECT_TRUE(dynamic_cast<const EReadError*>(&e) || dynamic_cast<const EInvalidGraphic*>(&e)) << c.what;
        }
        Free(form);
    }
    // An empty bitmap is a length of 0.
    auto* form = new TForm(nullptr);
    ReadComponentText(GlyphForm(QStringLiteral("00000000}\n"), QStringLiteral("07544269746D617000000000}\n")), form);
    EXPECT_TRUE(static_cast<TSpeedButton*>(form->FindComponent(QStringLiteral("Zoom")))->Glyph()->Empty());
    EXPECT_TRUE(static_cast<TImage*>(form->FindComponent(QStringLiteral("Logo")))->Picture()->Graphic()->Empty());
    Free(form);
}

} // namespace
