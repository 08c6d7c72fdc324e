// The native scroll bars of a control that scrolls its own contents.
#include "platform/controls/OwnScrollBars.h"

#include <QScrollBar>
#include <algorithm>
#include <cstdlib>

void TOwnScrollBars::Connect(QScrollBar* bar, TMessageHandle target, unsigned msg, int moveCode)
{
    // The lambda captures the bar, target, message and move code by value, so each bar sends on
    // its own and reads its slider position at the moment an action fires.
    QObject::connect(bar, &QScrollBar::actionTriggered, bar, [target, bar, msg, moveCode](int action) {
        int code = -1;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderMove: code = moveCode; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        // Any other action value, such as SliderNoAction, sends nothing.
        default: return;
        }
        // The scroll code goes in the low word and the slider position, cut to 16 bits, in the
        // high word. For example, position 300 with SB_LINEDOWN gives (300 << 16) | SB_LINEDOWN.
        SendMessage(target, msg, WPARAM(code) | (WPARAM(bar->sliderPosition() & 0xFFFF) << 16), 0);
    });
}

void TOwnScrollBars::Create(QWidget* widget)
{
    // The control is reached through its message handle, captured once and copied into each
    // connection, not through the FControl pointer.
    const TMessageHandle self = FControl->MessageHandle();
    auto make = [&](Qt::Orientation orientation, unsigned msg) {
        auto* bar = new QScrollBar(orientation, widget);
        // Bars start hidden; Place shows only those whose TBar says Shown.
        bar->hide();
        // Dragging the thumb reports SB_THUMBTRACK, so the control follows the thumb while it
        // moves and not only on release.
        Connect(bar, self, msg, SB_THUMBTRACK);
        return bar;
    };
    FHorz = make(Qt::Horizontal, WM_HSCROLL);
    FVert = make(Qt::Vertical, WM_VSCROLL);
}

void TOwnScrollBars::Place(const TRect& client, const TBar& horizontal, const TBar& vertical)
{
    const TPoint origin = FControl->ClientOrigin();
    // The null check covers Place running before Create, and a bar that has been deleted, since a
    // QPointer reads null then.
    auto place = [](QScrollBar* bar, const TBar& state, const QRect& geometry) {
        if (!bar)
            return;
        bar->setVisible(state.Shown);
        if (!state.Shown)
            return;
        // Signals stay blocked while range, page and value are brought in line with the control,
        // so this update does not come back as a scroll of its own.
        QSignalBlocker block(bar);
        bar->setGeometry(geometry);
        // A negative Max is taken as 0 and a Page below 1 as 1.
        bar->setRange(0, std::max(state.Max, 0));
        bar->setPageStep(std::max(state.Page, 1));
        bar->setSingleStep(1);
        bar->setValue(state.Position);
        // A bar with nothing to scroll (Max 0) stays visible but disabled.
        bar->setEnabled(state.Max > 0);
        bar->raise();
    };
    // The client rectangle excludes the bars, so the horizontal bar runs under it and the vertical
    // bar beside it, leaving the corner square free. For example, client (0,0,168,72) at origin
    // (2,2) puts the horizontal bar at x 2, y 74, 168 wide and Size high.
    place(FHorz, horizontal, QRect(origin.x, origin.y + client.bottom, client.right, Size));
    place(FVert, vertical, QRect(origin.x + client.right, origin.y, Size, client.bottom));
}

int TOwnScrollBars::Scrolled(WPARAM wParam, int position, int page, int max)
{
    const int thumb = int((wParam >> 16) & 0xFFFF);
    int value = position;
    // For example, position 5, page 10, max 20 with SB_PAGEDOWN gives 15; a second page down gives
    // 25, clamped to 20. Unknown codes keep the position, which is still clamped.
    switch (int(wParam & 0xFFFF)) {
    case SB_LINEUP: value = position - 1; break;
    case SB_LINEDOWN: value = position + 1; break;
    case SB_PAGEUP: value = position - std::max(page, 1); break;
    case SB_PAGEDOWN: value = position + std::max(page, 1); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: value = thumb; break;
    case SB_TOP: value = 0; break;
    case SB_BOTTOM: value = max; break;
    default: break;
    }
    // A negative max narrows the range to 0..0, so the result is then always 0.
    return std::clamp(value, 0, std::max(max, 0));
}

void TOwnScrollBars::WheelToLines(TWinControl& control, TMessage& message)
{
    // The high word is read as a signed 16-bit value, so a negative delta means a turn toward the
    // user.
    const int delta = std::int16_t((message.WParam >> 16) & 0xFFFF);
    // Each 120 units of delta give three lines, and any nonzero delta gives at least one. For
    // example, 120 gives 3, 40 gives 1, 20 gives 1, and -240 gives 6 SB_LINEDOWN steps.
    const int lines = delta == 0 ? 0 : std::max(3 * std::abs(delta) / 120, 1);
    for (int i = 0; i < lines; ++i)
        control.Perform(WM_VSCROLL, delta > 0 ? SB_LINEUP : SB_LINEDOWN);
    message.Result = 1;
}
