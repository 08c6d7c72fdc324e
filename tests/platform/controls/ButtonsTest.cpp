/*
 * Exercises speed buttons and images on a white test form. It covers grouped down states and mouse
 * clicks, glyph choice and transparent drawing, caption accelerators and disabled embossing, and
 * reading and writing both controls as component text. Button tests place controls through the
 * fixture helper, show the form, drive it with Qt test mouse events and check pixels in the form's
 * grabbed image. The glyph-data tests build a whole form from text with known byte blocks, check
 * what shows, write it back and compare. They then feed damaged blocks and check each exception's
 * type and message. Classes are registered before any text is read.
 */
#include "platform/app/Screen.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Streaming.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/controls/WhiteFormFixture.h"
#include "tests/support/ColorRgb.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TButtonsFixture : TWhiteFormFixture {
    // Makes a 23 x 22 button in row 0 at the given left edge, with the form as owner and parent.
    // Buttons 30 pixels apart never overlap, so a click at x 5 hits the button at 0 and one at x
    // 95 hits the button at 90.
    TSpeedButton* Button(int group, int left)
    {
        auto* b = new TSpeedButton(Form);
        b->SetParent(Form);
        b->SetBounds(left, 0, 23, 22);
        b->SetGroupIndex(group);
        return b;
    }
};

using TSpeedButtonTest = TButtonsFixture;

TEST_F(TSpeedButtonTest, GroupKeepsOneButtonDownAndClicksFire)
{
    // a and b share group 1, other is alone in group 2, and plain has group 0, which the checks
    // below show can never stay down.
    TSpeedButton* a = Button(1, 0);
    TSpeedButton* b = Button(1, 30);
    TSpeedButton* other = Button(2, 60);
    TSpeedButton* plain = Button(0, 90);
    std::vector<QString> clicks;
    // Each handler checks the sender and records the Down state at click time as "1" or "0", so
    // the final vector shows both the order of clicks and the state each click left.
    for (TSpeedButton* s : {a, b, other, plain})
        s->SetOnClick(TNotifyEvent([&clicks, s](TObject* sender) {
            EXPECT_EQ(sender, s);
            clicks.push_back(QString::number(s->Down()));
        }));
    a->SetDown(true);
    other->SetDown(true);
    EXPECT_TRUE(a->Down());
    // Putting b down raises a, because both are in group 1; group 2 is untouched.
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
    // a goes down and b comes up; the handler records "1".
    QTest::mouseClick(Form->Widget(), Qt::LeftButton, {}, QPoint(5, 5)); // on a
    EXPECT_TRUE(a->Down());
    EXPECT_FALSE(b->Down());
    // Without AllowAllUp, clicking the down button of a group leaves it down and still fires,
    // recording a second "1".
    QTest::mouseClick(Form->Widget(), Qt::LeftButton, {}, QPoint(5, 5)); // a again: stays down
    EXPECT_TRUE(a->Down());
    a->SetAllowAllUp(true);
    EXPECT_TRUE(b->AllowAllUp()); // shared by the group
    // With AllowAllUp, a click on the down button raises it, so this click records "0".
    QTest::mouseClick(Form->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(a->Down());
    // plain never goes down, so its click records "0".
    QTest::mouseClick(Form->Widget(), Qt::LeftButton, {}, QPoint(95, 5)); // plain
    // Pressed inside, released outside: no click.
    QTest::mousePress(Form->Widget(), Qt::LeftButton, {}, QPoint(35, 5));
    // y 60 is below the 22-pixel button, so b neither goes down nor fires.
    QTest::mouseRelease(Form->Widget(), Qt::LeftButton, {}, QPoint(35, 60));
    EXPECT_FALSE(b->Down());
    // Four clicks in all: two on a while it stays down, one raising a, and one on plain; the press
    // on b is not among them.
    EXPECT_EQ(clicks,
        (std::vector<QString>{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")}));
    // A disabled button ignores the click, so the count stays at 4.
    a->SetEnabled(false);
    QTest::mouseClick(Form->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.size(), 4u);
}

// NumGlyphs images of 10 x 10 side by side, each an olive field (the transparent
// colour) with a square of its own colour at 3..6.
void PaintGlyphs(TBitmap& glyph, std::initializer_list<TColor> colours)
{
    // Each image is 10 pixels wide, so four colours give a 40 x 10 bitmap.
    glyph.SetSize(10 * int(colours.size()), 10);
    glyph.Canvas()->Brush()->SetColor(clOlive);
    glyph.Canvas()->FillRect(Rect(0, 0, glyph.Width(), 10));
    int i = 0;
    for (TColor colour : colours) {
        glyph.Canvas()->Brush()->SetColor(colour);
        // Rect's right and bottom are exclusive, so the square covers 3..6 of each image; for
        // example, image 2 covers x 23..26.
        glyph.Canvas()->FillRect(Rect(i * 10 + 3, 3, i * 10 + 7, 7));
        ++i;
    }
}

// Masks off alpha so pixels compare with plain 0xRRGGBB values.
QRgb Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

TEST_F(TSpeedButtonTest, GlyphImagesFollowTheStateWithTheirFieldTransparent)
{
    TSpeedButton* b = Button(1, 10);
    b->SetBounds(10, 10, 30, 30);
    b->SetFlat(true);
    // Up red, disabled grey, pressed blue, down lime.
    TBitmap glyph;
    // The order gives the index each state selects: 0 up, 1 disabled, 2 pressed, 3 down.
    PaintGlyphs(glyph, {clRed, clGray, clBlue, clLime});
    b->SetGlyph(&glyph);
    EXPECT_THROW(b->SetNumGlyphs(5), EInvalidArgument);
    EXPECT_THROW(b->SetNumGlyphs(0), EInvalidArgument);
    b->SetNumGlyphs(4);
    b->SetMargin(2);
    Form->Show();
    // Flat: the glyph starts one pixel in, at 1 + 2; centred vertically at 1 + 10.
    auto check = [&](int index, QRgb colour, int shift) {
        EXPECT_EQ(b->GlyphIndex(), index);
        const QImage shot = Form->GrabImage();
        // shift is 1 while the button draws pressed or down, moving the image one pixel right and
        // down. Pressed gives x 14 and y 21, so the square is sampled at 18, 25 and the field at
        // 15, 22 and 22, 29.
        const int x = 10 + 3 + shift;
        const int y = 10 + 10 + shift;
        EXPECT_EQ(Rgb(shot, x + 4, y + 4), colour) << index;
        // The olive field shows the face, here the form's white.
        EXPECT_EQ(Rgb(shot, x + 1, y + 1), 0xFFFFFFu) << index;
        EXPECT_EQ(Rgb(shot, x + 8, y + 8), 0xFFFFFFu) << index;
    };
    check(0, 0xFF0000, 0);
    // Pixel 10, 10 is the button's top-left corner, where a frame would show.
    EXPECT_EQ(Rgb(Form->GrabImage(), 10, 10), 0xFFFFFFu); // flat and up: no frame
    // A press at 15, 15 falls inside the button at 10..40 and selects the pressed image, index 2.
    QTest::mousePress(Form->Widget(), Qt::LeftButton, {}, QPoint(15, 15));
    check(2, 0x0000FF, 1);
    QTest::mouseRelease(Form->Widget(), Qt::LeftButton, {}, QPoint(15, 15));
    // Release completes the click, and a group-1 button then stays down, selecting index 3.
    EXPECT_TRUE(b->Down());
    check(3, 0x00FF00, 1);
    b->SetEnabled(false);
    check(1, 0x808080, 0); // disabled shows raised
    b->SetEnabled(true);
    // Images that are missing fall back to the up image.
    b->SetNumGlyphs(2);
    // Two images have no down image, so the button shows the up image, still shifted because it is
    // down.
    check(0, 0xFF0000, 1);
    b->SetEnabled(false);
    check(1, 0x0000FF, 0); // the second of two 20-pixel images begins with the blue square
    b->SetNumGlyphs(3);
    b->SetEnabled(true);
    check(0, 0xFF0000, 1); // down, but no fourth image
}

TEST_F(TSpeedButtonTest, DisabledWithOneGlyphDrawsItGreyed)
{
    TSpeedButton* b = Button(0, 10);
    b->SetBounds(10, 10, 30, 30);
    b->SetFlat(true);
    TBitmap glyph;
    PaintGlyphs(glyph, {clNavy});
    glyph.Canvas()->SetPixel(8, 3, clWhite); // white is no part of the shape
    b->SetGlyph(&glyph);
    b->SetMargin(0);
    b->SetColor(clYellow);
    b->SetEnabled(false);
    Form->Show();
    const QImage shot = Form->GrabImage();
    // With a flat frame and margin 0, the glyph starts at x 10 + 1; its 10-pixel height is centred
    // in 30 at y 10 + 10. So the square covers x 14..17 and y 23..26.
    const int x = 10 + 1, y = 10 + 10;
    const QRgb face = 0xFFFF00;
    // Pixels of the navy shape are drawn in the shadow colour.
    EXPECT_EQ(Rgb(shot, x + 3, y + 3), RgbOf(clBtnShadow));
    EXPECT_EQ(Rgb(shot, x + 6, y + 6), RgbOf(clBtnShadow));
    EXPECT_EQ(Rgb(shot, x + 7, y + 7), RgbOf(clBtnHighlight)); // the highlight one pixel down and right
    // The bottom row of the shifted copy runs under the square at row 7.
    EXPECT_EQ(Rgb(shot, x + 4, y + 7), RgbOf(clBtnHighlight));
    // Column 7, row 3 is right of the square's top row, which the copy moved down to row 4, so the
    // face shows there.
    EXPECT_EQ(Rgb(shot, x + 7, y + 3), face);
    EXPECT_EQ(Rgb(shot, x + 2, y + 2), face);
    // The white pixel at 8, 3 draws neither shadow at its own place nor highlight at 9, 4.
    EXPECT_EQ(Rgb(shot, x + 8, y + 3), face);
    EXPECT_EQ(Rgb(shot, x + 9, y + 4), face);
    b->SetEnabled(true);
    // Enabled again, the same glyph draws in its own navy.
    EXPECT_EQ(Rgb(Form->GrabImage(), x + 3, y + 3), 0x000080u);
}

// The box of the pixels of the button that are not its face colour, in the form's
// image; with a row, only those of that row.
QRect InkBox(TForm* form, TSpeedButton* b, QRgb face, int row = -1)
{
    const QImage shot = form->GrabImage();
    QRect box;
    // Both loops skip the one-pixel border ring, so a frame never counts as ink.
    for (int y = b->Top() + 1; y < b->Top() + b->Height() - 1; ++y)
        for (int x = b->Left() + 1; x < b->Left() + b->Width() - 1; ++x)
            if ((row < 0 || y == row) && Rgb(shot, x, y) != face)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(TSpeedButtonTest, AmpersandUnderlinesTheNextLetter)
{
    TSpeedButton* b = Button(0, 10);
    b->SetBounds(10, 10, 120, 40);
    b->SetFlat(true);
    b->Font()->SetName(QStringLiteral("Liberation Sans"));
    b->Font()->SetSize(14);
    Form->Show();
    auto box = [&](const char* caption, int row = -1) {
        b->SetCaption(QString::fromLatin1(caption));
        return InkBox(Form, b, 0xFFFFFF, row);
    };
    // Letters without horizontal strokes, so that a line under one stands out.
    const QRect plain = box("vo");
    ASSERT_FALSE(plain.isEmpty());
    // under is the first row below the plain letters, and middle is the x that splits v from o.
    const int under = plain.bottom() + 1;
    const int middle = plain.center().x();
    // The plain caption leaves that row blank, so any ink found there later is an underline.
    EXPECT_TRUE(box("vo", under).isEmpty());
    // The '&' takes no room; a line of ink below the letters runs under the v only.
    EXPECT_EQ(box("&vo").left(), plain.left());
    EXPECT_EQ(box("&vo").right(), plain.right());
    const QRect underV = box("&vo", under);
    EXPECT_GE(underV.width(), 5);
    // The underline under v ends at or left of middle; for o it starts at or right of middle.
    EXPECT_LE(underV.right(), middle);
    const QRect underO = box("v&o", under);
    EXPECT_GE(underO.width(), 5);
    EXPECT_GE(underO.left(), middle);
    EXPECT_LT(underV.right(), underO.left());
    // "&&" is one '&' and underlines nothing; a '&' at the end is dropped.
    EXPECT_GT(box("v&&o").width(), plain.width() + 4);
    EXPECT_TRUE(box("v&&o", under).isEmpty());
    // A trailing '&' gives the same box as no '&' at all.
    EXPECT_EQ(box("vo&"), plain);

    // Disabled: embossed, a highlight one pixel down and right under a shadow; no ink
    // in the font's colour.
    b->SetCaption(QStringLiteral("vo"));
    b->SetColor(clYellow);
    b->SetEnabled(false);
    // The disabled ink box is the plain one grown by one pixel right and down, from the highlight
    // copy.
    EXPECT_EQ(InkBox(Form, b, 0xFFFF00), plain.adjusted(0, 0, 1, 1));
    const QImage shot = Form->GrabImage();
    int shadows = 0;
    for (int y = plain.top(); y <= plain.bottom() + 1; ++y)
        for (int x = plain.left(); x <= plain.right() + 1; ++x) {
            // No pixel in the letters or their shifted copy may be black.
            EXPECT_NE(Rgb(shot, x, y), 0x000000u) << x << "," << y;
            shadows += Rgb(shot, x, y) == RgbOf(clBtnShadow);
        }
    // More than 10 shadow-coloured pixels show that the shadow layer is drawn, not just the
    // highlight.
    EXPECT_GT(shadows, 10);
}

TEST_F(TSpeedButtonTest, StreamsItsProperties)
{
    // Reading creates each object from its class name in the text, which needs the class
    // registered.
    RegisterClasses({&TSpeedButton::StaticClass()});
    TSpeedButton* b = Button(3, 4);
    b->SetName(QStringLiteral("Zoom"));
    b->SetDown(true);
    b->SetFlat(true);
    b->SetAllowAllUp(true);
    b->SetMargin(5);
    b->SetCaption(QStringLiteral("Go"));
    const QString text = WriteComponentText(Form);
    // Each property set above must appear in the text with its set value.
    for (const char* line : {"GroupIndex = 3", "Down = True", "Flat = True", "AllowAllUp = True", "Margin = 5"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;
    // The copy has no owner, so it is freed explicitly at the end.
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
    // With no picture, the destination is an empty rectangle.
    EXPECT_EQ(image->DestRect(), Rect(0, 0, 0, 0));
    TBitmap bitmap(20, 10);
    bitmap.Canvas()->Brush()->SetColor(clRed);
    bitmap.Canvas()->FillRect(Rect(0, 0, 20, 10));
    image->Picture()->SetGraphic(&bitmap);
    // By default the picture sits at the top-left at its natural size.
    EXPECT_EQ(image->DestRect(), Rect(0, 0, 20, 10));
    image->SetCenter(true);
    // Centred in 100 x 60: (100 - 20) / 2 = 40 and (60 - 10) / 2 = 25, giving 40, 25, 60, 35.
    EXPECT_EQ(image->DestRect(), Rect(40, 25, 60, 35));
    image->SetStretch(true);
    // Stretch fills the whole control, overriding Center.
    EXPECT_EQ(image->DestRect(), Rect(0, 0, 100, 60));

    Form->Show();
    QImage shot = Form->GrabImage();
    // The last pixel inside the control is red; x 111 lies past its right edge and shows the
    // form's white.
    EXPECT_EQ(shot.pixel(10 + 99, 10 + 59) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot.pixel(10 + 101, 10 + 30) & 0xFFFFFF, 0xFFFFFFu);
    image->SetStretch(false);
    shot = Form->GrabImage();
    // Unstretched and centred, control pixel 50, 30 falls in 40..60 by 25..35, while 5, 5 falls
    // outside.
    EXPECT_EQ(shot.pixel(10 + 50, 10 + 30) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot.pixel(10 + 5, 10 + 5) & 0xFFFFFF, 0xFFFFFFu);

    image->SetAutoSize(true);
    // AutoSize shrinks the bounds to the 20 x 10 picture and keeps the left and top edges.
    EXPECT_EQ(image->BoundsRect(), Rect(10, 10, 30, 20));
    TBitmap larger(50, 40);
    TPicture picture;
    picture.SetGraphic(&larger);
    image->SetPicture(&picture);
    // A new, larger picture resizes the control again, to 50 x 40.
    EXPECT_EQ(image->BoundsRect(), Rect(10, 10, 60, 50));
}

// ---------------------------------------------------------------------------------

// A 16-colour 4 x 2 glyph as the class library stores it (length, then the BMP file):
// top row red red blue blue, bottom row olive red blue olive.
const char* const GlyphData = "      7E000000424D7E00000000000000760000002800000004000000020000000100\n"
                              "      0400000000000800000000000000000000001000000000000000000000000000\n"
                              "      8000008000000080800080000000800080008080000080808000C0C0C0000000\n"
                              "      FF0000FF000000FFFF00FF000000FF00FF00FFFF0000FFFFFF0039C3000099CC\n"
                              "      0000}\n";
// A picture holding a 24-bit 2 x 2 bitmap: lime with a fuchsia lower-right pixel.
const char* const PictureData = "      07544269746D617046000000424D460000000000000036000000280000000200\n"
                                "      0000020000000100180000000000100000000000000000000000000000000000\n"
                                "      000000FF00FF00FF000000FF0000FF000000}\n";

// Builds a form text with a flat button and a stretched image. The two blocks are inserted
// verbatim, so each must carry its own closing brace and newline.
QString GlyphForm(const QString& glyphData, const QString& pictureData)
{
    return QStringLiteral("object GlyphForm: TForm\n"
                          "  Left = 20\n"
                          "  Top = 20\n"
                          "  Width = 200\n"
                          "  Height = 120\n"
                          "  PixelsPerInch = 96\n"
                          "  object Zoom: TSpeedButton\n"
                          "    Left = 10\n"
                          "    Top = 10\n"
                          "    Width = 30\n"
                          "    Height = 30\n"
                          "    Flat = True\n"
                          "    Glyph.Data = {\n")
        + glyphData
        + QStringLiteral("  end\n"
                         "  object Logo: TImage\n"
                         "    Left = 100\n"
                         "    Top = 10\n"
                         "    Width = 40\n"
                         "    Height = 40\n"
                         "    Picture.Data = {\n")
        + pictureData
        + QStringLiteral("    Stretch = True\n"
                         "  end\n"
                         "end\n");
}

struct TGlyphDataTest : ::testing::Test {
    void SetUp() override
    {
        // Set to the 96 the form text declares, so the positions checked below match those in the
        // text; TearDown sets it back to 0.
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
    // A 4 x 2 glyph proves the stored bitmap was read.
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
    // Stretched to 40, each source pixel covers 20 x 20, so the fuchsia covers 20..39 in both
    // axes.
    EXPECT_EQ(shot.pixel(100 + 35, 10 + 35) & 0xFFFFFF, 0xFF00FFu);
    form->Hide();
    // The colour goes back to clBtnFace so the written text, compared whole below, carries no
    // colour the input lacked.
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
    // Only pixel 1 is set, and the check reads pixel 0 back as white.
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
    // Each case pairs a damaged glyph or picture block with the message reading it must raise.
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
    // Each case reads into a fresh form, which is freed whether or not reading threw.
    for (const TCase& c : cases) {
        auto* form = new TForm(nullptr);
        try {
            ReadComponentText(GlyphForm(c.glyph, c.picture), form);
            // Reached only when reading succeeded, which every case here counts as a failure.
            ADD_FAILURE() << c.what << ": read without error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message) << c.what;
            // The error must be a read error or an invalid-graphic error, not some other
            // exception.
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
