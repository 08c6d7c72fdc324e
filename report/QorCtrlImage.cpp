// Labels: the image label.
#include "report/QorCtrl.h"

#include "output/KemImg.h"
#include "output/KemOut.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/graphics/Picture.h"
#include "platform/rtl/Streams.h"
#include "report/QorCtrl_p.h"
#include "report/QorVar.h"

#include <cstdlib>

namespace {

// Registers the class while this constant is initialized; the value is never read.
[[maybe_unused]] const bool QorCtrlImageClassRegistered = (RegisterClasses({&TQorImageLabel::StaticClass()}), true);

} // namespace

KEM_CLASS_IMPL(TQorImageLabel)
{
    p.Component("Variable", &TQorImageLabel::Variable, &TQorImageLabel::SetVariable);
    p.Object("Picture", &TQorImageLabel::Picture, &TQorImageLabel::SetPicture);
    p.Boolean("Center", &TQorImageLabel::Center, &TQorImageLabel::SetCenter).Default(false);
    p.Boolean("KeepAspect", &TQorImageLabel::KeepAspect, &TQorImageLabel::SetAspect).Default(false);
    p.Boolean("KeepBorderAspect", &TQorImageLabel::KeepBorderAspect, &TQorImageLabel::SetBorderAspect).Default(false);
    p.Boolean("Stretch", &TQorImageLabel::Stretch, &TQorImageLabel::SetStretch).Default(false);
    p.Enum("BorderType", &TQorImageLabel::BorderType, &TQorImageLabel::SetBorderType).Default(btNone);
}

// The picture holds the designed image, and the memory stream is a scratch buffer. UpdateImage
// refills the stream with the current image bytes, and bitmaps are drawn straight from it.
TQorImageLabel::TQorImageLabel(TComponent* owner)
    : TQorLabel(owner),
      FPicture(std::make_unique<TPicture>()),
      FImageStream(std::make_unique<TMemoryStream>())
{
}

TQorImageLabel::~TQorImageLabel() = default;

void TQorImageLabel::SetVariable(TQorVar* value)
{
    FVariable = value;
    if (value)
        value->FreeNotification(this);
    Invalidate();
}

// Repaints on every assignment, since pictures are not compared.
void TQorImageLabel::SetPicture(const TPicture* value)
{
    FPicture->Assign(value);
    Invalidate();
}

void TQorImageLabel::SetCenter(bool value)
{
    if (value == FCenter)
        return;
    FCenter = value;
    Invalidate();
}

void TQorImageLabel::SetAspect(bool value)
{
    if (value == FKeepAspect)
        return;
    FKeepAspect = value;
    Invalidate();
}

void TQorImageLabel::SetBorderAspect(bool value)
{
    if (value == FKeepBorderAspect)
        return;
    FKeepBorderAspect = value;
    Invalidate();
}

void TQorImageLabel::Notification(TComponent* component, TOperation operation)
{
    TQorLabel::Notification(component, operation);
    if (operation == opRemove && component == FVariable)
        FVariable = nullptr;
}

QString TQorImageLabel::GetDisplayText() { return QorVariableText(FVariable); }

// A graphic or blob variable wins over the designed picture, even when it yields no bytes. While
// painting, only an active, initialized variable counts. A variable of any other type falls back
// to the picture.
void TQorImageLabel::FillImageStream()
{
    TQorVar* var = Painting() ? QorDesignVariable(FVariable) : FVariable;
    if (var && (var->DataType() == dtypeGraphic || var->DataType() == dtypeBlob)) {
        TStream* data = var->AsStream();
        data->SetPosition(0);
        KemIsBlob(data);
        // The rest is measured from wherever KemIsBlob leaves the position, and only those bytes
        // are copied; an empty remainder leaves the stream empty.
        const qint64 rest = data->Size() - data->Position();
        if (rest > 0)
            FImageStream->CopyFrom(*data, rest);
        return;
    }
    if (FPicture->Graphic() && !FPicture->Graphic()->Empty())
        FPicture->SaveToStream(*FImageStream);
}

// Both decoded forms are dropped before refilling, so afterwards at most one of FKemBitmap and
// FData is set, and neither is set when the stream stays empty.
void TQorImageLabel::UpdateImage()
{
    FImageStream->Clear();
    FKemBitmap.reset();
    FData.reset();
    FillImageStream();
    if (FImageStream->Size() == 0)
        return;
    // Rewound because filling leaves the position at the end.
    FImageStream->SetPosition(0);
    if (KemIsBitmap(FImageStream.get())) {
        FKemBitmap = std::make_unique<TKemBitmap>();
        FKemBitmap->LoadFromStream(*FImageStream);
    } else {
        FData = KemGetGraphic(FImageStream.get());
    }
    // An image without size has nothing to draw and no aspect to keep.
    const TSize size = ImageSize();
    if (size.cx == 0 || size.cy == 0) {
        FKemBitmap.reset();
        FData.reset();
    }
}

// A loaded bitmap takes precedence over other graphic data.
TSize TQorImageLabel::ImageSize() const
{
    // A bitmap stored top-down has a negative height.
    if (FKemBitmap)
        return {std::abs(FKemBitmap->Width()), std::abs(FKemBitmap->Height())};
    if (FData && !FData->Empty())
        return {std::abs(FData->Width()), std::abs(FData->Height())};
    return {0, 0};
}

// Top plus the image's own height when it is not stretched and has one; otherwise Top plus the
// label's height. For example, Top 10 with an unstretched image 40 high gives 50.
int TQorImageLabel::HeightTaken()
{
    const TSize size = ImageSize();
    return Top() + (!Stretch() && size.cy > 0 ? int(size.cy) : Height());
}

// The image is reloaded at the start of each print run unless the label has already ended.
void TQorImageLabel::StartPrint()
{
    TQorLabel::StartPrint();
    if (!EndPrint())
        UpdateImage();
}

// Reloads the image so the reported height fits the current record; it reports 0 when the label
// will not print.
int TQorImageLabel::SpendHeight(TQorPage*, int)
{
    UpdateImage();
    return PrintOk() ? HeightTaken() : 0;
}

int TQorImageLabel::PrintHeight(TQorPage* page, int space, int)
{
    int used = 0;
    if (PrintOk()) {
        Print(page, space);
        used = HeightTaken();
    }
    // Marked as ended whether or not it printed, so the image appears only once per run.
    SetEndPrint(true);
    return used;
}

void TQorImageLabel::DrawImage(TKemCanvas* canvas, const TRect& target, bool stretched)
{
    // Bitmaps are drawn from the raw stream; other graphics are drawn from the decoded FData.
    if (FKemBitmap) {
        if (stretched)
            canvas->StretchDrawBitmap(target, FImageStream.get());
        else
            canvas->DrawBitmap(target.left, target.top, FImageStream.get());
    } else if (stretched) {
        canvas->StretchDraw(target, FData.get());
    } else {
        canvas->Draw(target.left, target.top, FData.get());
    }
}

void TQorImageLabel::PrintLabel(TKemCanvas* canvas, const TRect& rect, int)
{
    UpdateImage();
    InitPrint(canvas, rect);
    const TSize size = ImageSize();
    const qint64 w = size.cx;
    const qint64 h = size.cy;
    TRect border = rect;
    // When stretched, the image fills the rectangle, less any slack that keeping the aspect ratio
    // leaves on one axis.
    if (w > 0 && h > 0 && Stretch()) {
        const qint64 rw = rect.right - rect.left;
        const qint64 rh = rect.bottom - rect.top;
        // A rectangle without area shows nothing, whatever the aspect.
        if (rw > 0 && rh > 0) {
            qint64 slackX = 0;
            qint64 slackY = 0;
            if (FKeepAspect) {
                // The two ratios are compared in thousandths, using 64-bit products. For a 200 by
                // 100 image in a 300 by 100 rectangle, 2000 is at most 3000, so slackX is 300 -
                // 100*200/100 = 100 and the image is drawn 200 by 100; Center shifts it right by
                // 50.
                if (w * 1000 / h <= rw * 1000 / rh)
                    slackX = rw - rh * w / h;
                else
                    slackY = rh - rw * h / w;
            }
            TRect target = rect;
            if (FCenter) {
                target.left += int(slackX / 2);
                target.top += int(slackY / 2);
            }
            target = Bounds(target.left, target.top, int(rw - slackX), int(rh - slackY));
            DrawImage(canvas, target, true);
            // Outside painting, with KeepBorderAspect, the border hugs the drawn image instead of
            // the label rectangle.
            if (!Painting() && FKeepBorderAspect)
                border = target;
        }
    } else if (w > 0 && h > 0) {
        // When not stretched, the image is drawn at its natural size, either at the top-left or
        // centred on the label's Width and Height rather than on rect.
        int x = rect.left;
        int y = rect.top;
        if (FCenter) {
            x += (Width() - int(w)) / 2;
            y += (Height() - int(h)) / 2;
        }
        DrawImage(canvas, Bounds(x, y, int(w), int(h)), false);
        // Outside painting, the border is one pixel larger than the image on the right and bottom.
        if (!Painting())
            border = Rect(x, y, x + int(w) + 1, y + int(h) + 1);
    }
    // With no drawable image, the border still follows the full rectangle.
    PrintBorder(canvas, border);
}
