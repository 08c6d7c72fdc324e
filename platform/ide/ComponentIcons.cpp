// The small squares that stand for components without a surface on the designed form.
#include "platform/ide/ComponentIcons_p.h"

#include "platform/app/Application.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GlyphResources.h"
#include "platform/ide/DesignRegistry.h"
#include "platform/ide/FormDesigner.h"
#include "platform/rtl/Exceptions.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

// The glyph registered for the class (its name in upper case), fitted into an icon;
// null when there is none or it does not draw.
QImage ClassGlyph(const QString& className)
{
    // A class with no glyph resource goes straight to the null image, and a null image makes
    // paintEvent draw the generic box instead.
    if (!GlyphResourceExists(className))
        return {};
    try {
        TBitmap bitmap;
        LoadGlyphResource(bitmap, className, clBtnFace);
        QImage image = bitmap.Image();
        // The glyph is only ever shrunk, never enlarged, so that it leaves 2 pixels on each side.
        // With Size 28 the room is 24, so a 32x16 glyph becomes 24x12 and a 16x16 glyph stays as
        // it is.
        const int room = TComponentIconWidget::Size - 4;
        if (image.width() > room || image.height() > room)
            image = image.scaled(room, room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image;
    } catch (const Exception&) {
        return {};
    }
}

} // namespace

TComponentIconWidget::TComponentIconWidget(TFormDesigner& designer, TComponent* component, QWidget* parent)
    : QWidget(parent),
      FDesigner(designer),
      FComponent(component),
      FGlyph(ClassGlyph(component->ClassName()))
{
    // Update compares this name with "kemIcon" plus the component's current name, so a component
    // that has been renamed gets a fresh icon.
    setObjectName(QStringLiteral("kemIcon") + component->Name());
    // PerRow, Height and the placement in TComponentIcons::Update all assume that every icon is
    // exactly Size by Size.
    setFixedSize(Size, Size);
    setToolTip(component->ClassName());
}

void TComponentIconWidget::SetSelected(bool value)
{
    // Update calls this for every icon on each pass, so calls that change nothing skip the
    // repaint.
    if (value == FSelected)
        return;
    FSelected = value;
    update();
}

void TComponentIconWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A 1-pixel pen draws one pixel past a rectangle's width and height, so the frame is shrunk to
    // keep it inside the widget.
    const QRect box = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(box);
    if (!FGlyph.isNull()) {
        // Centres the glyph; for example, a 24x12 glyph in the 28 square lands at (2, 8).
        painter.drawImage((width() - FGlyph.width()) / 2, (height() - FGlyph.height()) / 2, FGlyph);
    } else {
        // The generic component: a box with a lid.
        const QRect body(7, 9, Size - 14, Size - 15);
        painter.setPen(QColor(0x40, 0x40, 0x60));
        painter.setBrush(QColor(0xB8, 0xC8, 0xE8));
        painter.drawRect(body);
        painter.setBrush(QColor(0x70, 0x88, 0xC0));
        // The lid: the body sits at (7, 9) and is 14 wide, so the lid is at (5, 6), 18 wide and 3
        // tall, overhanging by 2 on each side.
        painter.drawRect(QRect(body.left() - 2, body.top() - 3, body.width() + 4, 3));
    }
    if (FSelected) {
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(Qt::NoBrush);
        // A 2-pixel pen centred on a rectangle inset by 1 keeps the selection frame inside the
        // widget, drawn over the grey border.
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void TComponentIconWidget::mousePressEvent(QMouseEvent* event)
{
    // After Forget the component is gone, so clicks on an icon that is only waiting for
    // deleteLater do nothing.
    if (!FComponent)
        return;
    // Only the left and right buttons become the message codes that IconMouse takes; any other
    // button maps to 0 and is ignored.
    const unsigned msg = event->button() == Qt::LeftButton ? WM_LBUTTONDOWN
        : event->button() == Qt::RightButton               ? WM_RBUTTONDOWN
                                                           : 0;
    if (!msg)
        return;
    // IconMouse receives screen coordinates, not coordinates within the icon.
    const QPoint at = event->globalPosition().toPoint();
    // Exceptions from the designer are handed to Application->HandleException, so none leaves Qt's
    // event handler.
    try {
        FDesigner.IconMouse(*FComponent, msg, event->modifiers().testFlag(Qt::ShiftModifier), Point(at.x(), at.y()));
    } catch (...) {
        Application->HandleException(nullptr);
    }
}

void TComponentIconWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only a left double click counts, and Shift is always passed as false here.
    if (!FComponent || event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->globalPosition().toPoint();
    try {
        FDesigner.IconMouse(*FComponent, WM_LBUTTONDBLCLK, false, Point(at.x(), at.y()));
    } catch (...) {
        Application->HandleException(nullptr);
    }
}

// ---------------------------------------------------------------------------------

TComponentIcons::~TComponentIcons()
{
    // A QPointer is null once its widget has been deleted, so only icons that are still alive are
    // dropped.
    for (const QPointer<TComponentIconWidget>& icon : FIcons)
        if (icon)
            Drop(icon);
}

void TComponentIcons::Drop(TComponentIconWidget* icon)
{
    // Later: the icon may be the one whose mouse event got here.
    icon->Forget();
    // The icon vanishes at once, although the widget lives on until the event loop deletes it.
    icon->hide();
    icon->setObjectName(QString());
    icon->deleteLater();
}

void TComponentIcons::BeginRemove(const TComponent* component)
{
    // FLeaving stays set until EndRemove, so while it is set Update skips this component even
    // though the form still lists it.
    FLeaving = component;
    for (auto it = FIcons.begin(); it != FIcons.end();)
        if (!*it || (*it)->Component() == component) {
            if (*it)
                Drop(*it);
            it = FIcons.erase(it);
        } else {
            ++it;
        }
}

int TComponentIcons::PerRow(const TCustomForm& form)
{
    // For example, a ClientWidth of 200 gives (200-4)/32 = 6 icons per row. A width under 36 would
    // give 0, so the result is raised to 1, which keeps Height and Update from dividing by zero.
    return std::max(1, (form.ClientWidth() - Gap) / (TComponentIconWidget::Size + Gap));
}

int TComponentIcons::Height() const
{
    if (FIcons.empty())
        return 0;
    // Ceiling division: 7 icons at 6 per row give (7+5)/6 = 2 rows, so the height is 4 + 2*32 =
    // 68.
    const int rows = (int(FIcons.size()) + PerRow(*FDesigner.Form()) - 1) / PerRow(*FDesigner.Form());
    return Gap + rows * (TComponentIconWidget::Size + Gap);
}

TComponentIconWidget* TComponentIcons::IconOf(const TComponent* component) const
{
    for (const QPointer<TComponentIconWidget>& icon : FIcons)
        if (icon && icon->Component() == component)
            return icon;
    return nullptr;
}

void TComponentIcons::Update()
{
    TCustomForm* form = FDesigner.Form();
    QWidget* surface = form->Widget();
    std::vector<TComponent*> wanted;
    // A component is wanted when it is not leaving, not being destroyed, is ShownAsIcon and its
    // class was not named by RegisterNoIcon. The order is that of the form's Components. Without a
    // surface the list stays empty, so every icon is dropped.
    if (surface)
        for (int i = 0; i < form->ComponentCount(); ++i)
            if (TComponent* c = form->Components(i); c != FLeaving && !c->ComponentState().Contains(csDestroying)
                && TFormDesigner::ShownAsIcon(*c) && !IsNoIconClass(c->ClassType()))
                wanted.push_back(c);
    // Icons of components that left, or whose name changed, go; the others stay.
    for (auto it = FIcons.begin(); it != FIcons.end();) {
        TComponentIconWidget* icon = *it;
        // An icon whose parent is not the current surface is dropped as well, so a new surface
        // widget gets all new icons.
        const bool keep = icon && icon->parentWidget() == surface
            && std::find(wanted.begin(), wanted.end(), icon->Component()) != wanted.end()
            && icon->objectName() == QStringLiteral("kemIcon") + icon->Component()->Name();
        if (keep) {
            ++it;
            continue;
        }
        if (icon)
            Drop(icon);
        it = FIcons.erase(it);
    }
    // The list is rebuilt in the order of wanted, reusing surviving icons and creating the missing
    // ones. That way FIcons follows the form's component order.
    std::vector<QPointer<TComponentIconWidget>> ordered;
    for (TComponent* c : wanted) {
        TComponentIconWidget* icon = IconOf(c);
        ordered.emplace_back(icon ? icon : new TComponentIconWidget(FDesigner, c, surface));
    }
    // At this point Height() counts the icons kept so far; after the move, the second call counts
    // the new list.
    const int height = Height();
    FIcons = std::move(ordered);
    if (!surface)
        return;
    // The rows take room below the controls in the form's scroll range.
    if (Height() != height)
        form->Realign();
    const TPoint origin = form->ClientOrigin();
    const int step = TComponentIconWidget::Size + Gap;
    const int perRow = PerRow(*form);
    const TControlScrollBar& horizontal = *form->HorzScrollBar();
    const TControlScrollBar& vertical = *form->VertScrollBar();
    // The bottom of the rows is the larger of the client height and the vertical range, shifted by
    // the scroll position. For example, ClientHeight 300, Range 500 and Position 100 give 400.
    const int bottom = std::max(form->ClientHeight(), vertical.Range()) - vertical.Position();
    const auto& selection = FDesigner.Selection();
    for (size_t i = 0; i < FIcons.size(); ++i) {
        TComponentIconWidget* icon = FIcons[i];
        const int row = int(i) / perRow;
        const int column = int(i) % perRow;
        // Row 0 sits just above the bottom, and each further row is one step higher. For example,
        // i = 7 with 6 per row gives row 1, column 1: x = origin.x + 36 - horizontal position and
        // y = origin.y + bottom - 64.
        icon->move(origin.x + Gap + column * step - horizontal.Position(), origin.y + bottom - step - row * step);
        icon->SetSelected(std::find(selection.begin(), selection.end(), icon->Component()) != selection.end());
        // Raising keeps the icons above the form's controls on the same surface.
        icon->raise();
        icon->show();
    }
}
