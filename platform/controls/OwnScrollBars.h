// The native scroll bars of a control that scrolls its own contents.
#pragma once

#include "platform/controls/Controls.h"

#include <QPointer>

class QScrollBar;
class QWidget;

// The native scroll bars of a control that scrolls its own contents (a list, a grid,
// a memo), private to the controls layer. The bars sit along the right and bottom
// edges of the control's client area and send WM_HSCROLL and WM_VSCROLL to it.
class TOwnScrollBars {
public:
    static constexpr int Size = 17;

    explicit TOwnScrollBars(TWinControl* control) : FControl(control) {}

    // Makes the bars on the control's new widget.
    void Create(QWidget* widget);
    // Shows or hides each bar with its range 0..max, page and position; client is
    // the control's client area without the bars.
    struct TBar {
        bool Shown = false;
        int Max = 0;
        int Page = 1;
        int Position = 0;
    };
    void Place(const TRect& client, const TBar& horizontal, const TBar& vertical);

    // Turns WM_MOUSEWHEEL into three WM_VSCROLL line steps a notch and sets its Result
    // to 1 (taken).
    static void WheelToLines(TWinControl& control, TMessage& message);

    // The new first line of a scroll request (SB_... in the low word of WParam,
    // the thumb position in the high word), within 0..max.
    static int Scrolled(WPARAM wParam, int position, int page, int max);

    // Sends msg to target for every user action on bar (SB_... in the low word of
    // WParam, the slider position in the high word); dragging the thumb sends moveCode.
    static void Connect(QScrollBar* bar, TMessageHandle target, unsigned msg, int moveCode);

private:
    TWinControl* FControl;
    QPointer<QScrollBar> FHorz;
    QPointer<QScrollBar> FVert;
};
