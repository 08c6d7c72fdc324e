// Where top-level windows show: their frames wholly inside the screen's available area.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// The client area of a window moved so that its frame (the client area grown by frame)
// lies inside area: right and bottom edges first, then the left and top ones, so that
// a window larger than the area keeps its title bar and left edge in reach. The size
// never changes.
QRect FitFrameInside(const QRect& client, const QMargins& frame, const QRect& area);

// The client area of a window of the client size beside the frame of another window,
// wholly inside area with its own frame: to the right of it, else to its left, below
// it, above it (each lined up with the other's top or left edge); where none has room,
// below it moved up inside the area, so that it hides only the other's lower part.
QRect BesideFrame(const QRect& other, const QSize& client, const QMargins& frame, const QRect& area);

// The frame the window system gives the window; before it is framed, the one it gave
// the window framed last (none before any was).
QMargins ExpectedFrame(const QWidget* window);
// The available area of the screen the window shows on (the primary one before it shows).
QRect AvailableArea(const QWidget* window);

// Keeps the top-level window's frame inside the available area of its screen: moved
// there when it is shown, with the frame the window system gave the windows before it,
// and once more when the window system has framed it.
void KeepFrameOnScreen(QWidget* window);

// Whether the window system has framed and placed the window since it was last shown:
// moves and sizes before that are its placement, not the user's. A window that is not
// kept on screen counts as placed.
bool WindowPlaced(const QWidget* window);
