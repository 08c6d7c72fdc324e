#include "platform/app/Screen.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Streaming.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"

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

} // namespace
