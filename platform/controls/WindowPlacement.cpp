// Where top-level windows show: their frames wholly inside the screen's available area.
#include "platform/controls/WindowPlacement.h"

#include "platform/controls/Forms.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// How long a window waits for the window system's frame and for the move that fits it
// before it counts as placed all the same.
constexpr int PlacementWaitMs = 1500;

// The frame the window system put around the window framed last: the best guess for
// one not framed yet.
QMargins& LastFrame()
{
    static QMargins frame;
    return frame;
}

QMargins FrameOf(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
        frame.bottom() - client.bottom()};
}

// Fits its window's frame inside the screen's available area on showing and once the
// window system has framed it, and tells when that placement is over.
class TFramePlacer : public QObject {
public:
    static constexpr const char* Name = "kemFramePlacer";

    explicit TFramePlacer(QWidget* window) : QObject(window), FWindow(window)
    {
        setObjectName(QLatin1String(Name));
        FWait.setSingleShot(true);
        FWait.setInterval(PlacementWaitMs);
        connect(&FWait, &QTimer::timeout, this, [this] {
            if (!FPlaced)
                Settle(false);
        });
    }

    bool Placed() const { return FPlaced; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            FPlaced = false;
            FFramed = false;
            FTarget = QRect();
            Fit(ExpectedFrame(FWindow));
            FWait.start();
            break;
        case QEvent::Paint:
            // Painted means mapped: the window system has framed the window by now.
            if (!FFramed && !FPlaced) {
                FFramed = true;
                QMetaObject::invokeMethod(
                    this, [this] { Settle(true); }, Qt::QueuedConnection);
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (!FTarget.isNull() && FWindow->geometry() == FTarget)
                FPlaced = true;
            break;
        case QEvent::Hide:
            FWait.stop();
            FPlaced = true;
            break;
        default: break;
        }
        return false;
    }

private:
    // Moves the window to fit; true when it moved.
    bool Fit(const QMargins& frame)
    {
        const QRect area = AvailableArea(FWindow);
        if (area.isEmpty())
            return false;
        const QRect fitted = FitFrameInside(FWindow->geometry(), frame, area);
        if (fitted == FWindow->geometry())
            return false;
        FWindow->setGeometry(fitted);
        FTarget = fitted;
        return true;
    }

    void Settle(bool framed)
    {
        if (FWindow->isHidden())
            return;
        const QMargins frame = FrameOf(FWindow);
        if (!frame.isNull())
            LastFrame() = frame;
        // Once more when the frame is known: the move that fits it ends the placement.
        if (framed && Fit(frame))
            FWait.start();
        else
            FPlaced = true;
    }

    QWidget* FWindow;
    QTimer FWait;
    bool FPlaced = true;
    bool FFramed = false;
    QRect FTarget;
};

TFramePlacer* PlacerOf(const QWidget* window)
{
    return dynamic_cast<TFramePlacer*>(
        window->findChild<QObject*>(QLatin1String(TFramePlacer::Name), Qt::FindDirectChildrenOnly));
}

} // namespace

QMargins ExpectedFrame(const QWidget* window)
{
    const QMargins frame = window ? FrameOf(window) : QMargins();
    return frame.isNull() ? LastFrame() : frame;
}

QRect AvailableArea(const QWidget* window)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect BesideFrame(const QRect& other, const QSize& client, const QMargins& frame, const QRect& area)
{
    const QSize outer = QRect(QPoint(), client).marginsAdded(frame).size();
    // The frame's top left on each side, in the order they are tried.
    const QPoint sides[] = {
        QPoint(other.right() + 1, other.top()),
        QPoint(other.left() - outer.width(), other.top()),
        QPoint(other.left(), other.bottom() + 1),
        QPoint(other.left(), other.top() - outer.height()),
    };
    const QPoint inside(frame.left(), frame.top());
    for (const QPoint& at : sides)
        if (const QRect candidate(at, outer); FitFrameInside(candidate, {}, area) == candidate)
            return QRect(at + inside, client);
    return FitFrameInside(QRect(sides[2] + inside, client), frame, area);
}

QRect FitFrameInside(const QRect& client, const QMargins& frame, const QRect& area)
{
    const QRect outer = client.marginsAdded(frame);
    int dx = std::min(0, area.right() - outer.right());
    int dy = std::min(0, area.bottom() - outer.bottom());
    dx = std::max(dx, area.left() - outer.left());
    dy = std::max(dy, area.top() - outer.top());
    return client.translated(dx, dy);
}

void KeepFrameOnScreen(QWidget* window)
{
    if (!PlacerOf(window))
        window->installEventFilter(new TFramePlacer(window));
}

void PlaceBeside(TCustomForm& form, const TCustomForm& other)
{
    const QWidget* window = other.Widget();
    QRect frame = QRect(other.Left(), other.Top(), other.Width(), other.Height()).marginsAdded(ExpectedFrame(window));
    if (window && !window->isHidden())
        frame = window->frameGeometry();
    const QRect placed
        = BesideFrame(frame, QSize(form.Width(), form.Height()), ExpectedFrame(form.Widget()), AvailableArea(window));
    form.SetBounds(placed.left(), placed.top(), form.Width(), form.Height());
}

bool WindowPlaced(const QWidget* window)
{
    const TFramePlacer* placer = PlacerOf(window);
    return !placer || placer->Placed();
}
