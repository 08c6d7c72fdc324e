// The display as the application sees it.
#include "platform/app/Screen.h"

#include "platform/rtl/Exceptions.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

struct TCursorShape {
    TCursor Cursor;
    Qt::CursorShape Shape;
};

// crDefault has no entry; it means no override cursor. crNoDrop and crNo share Qt's forbidden
// shape.
constexpr TCursorShape CursorShapes[] = {
    // clang-format off
    {crNone, Qt::BlankCursor},         {crArrow, Qt::ArrowCursor},
    {crCross, Qt::CrossCursor},        {crIBeam, Qt::IBeamCursor},
    {crSizeNESW, Qt::SizeBDiagCursor}, {crSizeNS, Qt::SizeVerCursor},
    {crSizeNWSE, Qt::SizeFDiagCursor}, {crSizeWE, Qt::SizeHorCursor},
    {crUpArrow, Qt::UpArrowCursor},    {crHourGlass, Qt::WaitCursor},
    {crDrag, Qt::DragCopyCursor},      {crNoDrop, Qt::ForbiddenCursor},
    {crHSplit, Qt::SplitHCursor},      {crVSplit, Qt::SplitVCursor},
    {crNo, Qt::ForbiddenCursor},       {crHelp, Qt::WhatsThisCursor},
    {crHandPoint, Qt::PointingHandCursor}, {crSizeAll, Qt::SizeAllCursor},
    // clang-format on
};

const TCursorShape* FindShape(TCursor cursor)
{
    for (const TCursorShape& entry : CursorShapes)
        if (entry.Cursor == cursor)
            return &entry;
    return nullptr;
}

// Returns nullptr without a QGuiApplication; the getters then use their fallbacks.
QScreen* PrimaryScreen()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr ? QGuiApplication::primaryScreen()
                                                                                   : nullptr;
}

// Zero passes this check and means follow the screen again, because the getters use a stored value
// only when it is above 0.
int CheckedPin(int value, const char* property)
{
    if (value < 0)
        throw EInvalidArgument(QStringLiteral("Invalid screen %1: %2").arg(QString::fromLatin1(property)).arg(value));
    return value;
}

TScreen TheScreen;

} // namespace

TScreen* const Screen = &TheScreen;

// A stored value above 0 wins. Otherwise the primary screen's logical DPI is rounded (96.4 gives
// 96), or 96 is used when there is no screen.
int TScreen::PixelsPerInch() const
{
    if (FPixelsPerInch > 0)
        return FPixelsPerInch;
    const QScreen* screen = PrimaryScreen();
    return screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

// Without a screen the width, and likewise the height, is 0.
int TScreen::Width() const
{
    if (FWidth > 0)
        return FWidth;
    const QScreen* screen = PrimaryScreen();
    return screen != nullptr ? screen->geometry().width() : 0;
}

int TScreen::Height() const
{
    if (FHeight > 0)
        return FHeight;
    const QScreen* screen = PrimaryScreen();
    return screen != nullptr ? screen->geometry().height() : 0;
}

void TScreen::SetPixelsPerInch(int value) { FPixelsPerInch = CheckedPin(value, "pixels per inch"); }

void TScreen::SetWidth(int value) { FWidth = CheckedPin(value, "width"); }

void TScreen::SetHeight(int value) { FHeight = CheckedPin(value, "height"); }

// Validation comes before the equality test, so an unknown cursor always throws.
void TScreen::SetCursor(TCursor value)
{
    const TCursorShape* shape = FindShape(value);
    if (value != crDefault && shape == nullptr)
        throw EInvalidArgument(QStringLiteral("Invalid cursor %1").arg(value));
    if (value == FCursor)
        return;
    // Qt keeps override cursors on a stack. The first non-default cursor pushes one, later cursors
    // replace the top, and crDefault pops it, so at most one override is pushed from here. FCursor
    // changes even without a GUI application.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (value == crDefault)
            QGuiApplication::restoreOverrideCursor();
        else if (FCursor == crDefault)
            QGuiApplication::setOverrideCursor(QCursor(shape->Shape));
        else
            QGuiApplication::changeOverrideCursor(QCursor(shape->Shape));
    }
    FCursor = value;
}
