// The display as the application sees it.
#pragma once

#include "platform/app/Cursors.h"

// The display as the application sees it. Values come from the primary screen and can
// be pinned (tests pin them so that layouts do not depend on the machine).
class TScreen {
public:
    // The display's logical resolution, 96 when there is no display.
    int PixelsPerInch() const;
    int Width() const;
    int Height() const;

    // A positive value pins the property; 0 goes back to the display's value.
    // Negative values raise EInvalidArgument.
    void SetPixelsPerInch(int value);
    void SetWidth(int value);
    void SetHeight(int value);

    // The application-wide cursor; crDefault lets every window show its own.
    // Unknown cursor numbers raise EInvalidArgument.
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor value);

private:
    int FPixelsPerInch = 0;
    int FWidth = 0;
    int FHeight = 0;
    TCursor FCursor = crDefault;
};

extern TScreen* const Screen;
