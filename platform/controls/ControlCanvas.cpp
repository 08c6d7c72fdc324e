// The canvas of a control, on the control's own device context.
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/ControlWidget_p.h"
#include "platform/controls/Controls.h"
#include "platform/gdi/GdiDevice.h"

#include <QPainter>
#include <algorithm>
#include <vector>

namespace {

// The canvases that hold a context made outside painting.
std::vector<TControlCanvas*>& OwnContexts()
{
    // Lets FreeControlCanvases release every context a canvas made for itself.
    static std::vector<TControlCanvas*> list;
    return list;
}

} // namespace

KEM_CLASS_IMPL(TControlCanvas) {}

TControlCanvas::TControlCanvas() = default;

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* control)
{
    // The context made for the previous control paints at that control's place, so it is dropped
    // before switching.
    FreeHandle();
    FControl = control;
}

void TControlCanvas::FreeHandle()
{
    if (!FOwnDC)
        return;
    // The handle is detached from the canvas and the context deleted before the painter it wraps,
    // and the painter goes before the scratch image it paints on.
    SetHandle(nullptr);
    DeleteDC(FOwnDC);
    FOwnDC = nullptr;
    FPainter.reset();
    FScratch.reset();
    auto& list = OwnContexts();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TControlCanvas::CreateHandle()
{
    if (!FControl || FOwnDC)
        return;
    // The windowed control whose surface the control is on, and where its client
    // area lies there.
    auto* host = dynamic_cast<TWinControl*>(FControl);
    TPoint offset = Point(0, 0);
    int width = FControl->ClientWidth();
    int height = FControl->ClientHeight();
    // A non-windowed control draws on its parent's surface at its Left and Top, over its whole
    // bounds.
    if (!host) {
        host = FControl->Parent();
        offset = Point(FControl->Left(), FControl->Top());
        width = FControl->Width();
        height = FControl->Height();
    }
    if (host)
        offset = Point(offset.x + host->ClientOrigin().x, offset.y + host->ClientOrigin().y);
    // A hidden or parentless control draws into a white scratch image at the origin, so drawing
    // works but shows nowhere.
    auto* widget = host && FControl->Showing() ? static_cast<TControlWidget*>(host->Widget()) : nullptr;
    if (widget) {
        FPainter = std::make_unique<QPainter>(&widget->Surface());
        // Schedules a repaint of the control's area so the drawing on the surface becomes visible.
        widget->update(QRect(offset.x, offset.y, width, height));
    } else {
        FScratch = std::make_unique<QImage>(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
        FScratch->fill(Qt::white);
        FPainter = std::make_unique<QPainter>(FScratch.get());
        offset = Point(0, 0);
    }
    FPainter->translate(offset.x, offset.y);
    FPainter->setClipRect(QRect(0, 0, std::max(width, 0), std::max(height, 0)));
    FOwnDC = GdiCreatePainterDC(FPainter.get(), GdiScreenDeviceInfo());
    OwnContexts().push_back(this);
    SetHandle(FOwnDC);
}

void FreeControlCanvases()
{
    // Each FreeHandle takes its canvas off the list, so the list shrinks by one per pass and the
    // loop ends.
    while (!OwnContexts().empty())
        OwnContexts().back()->FreeHandle();
}
