// The standard controls: labels, edits, memos, buttons, check boxes, lists and group boxes.
#include "platform/controls/StdCtrls.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/DragControl.h"
#include "platform/controls/Forms.h"
#include "platform/controls/OwnScrollBars.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/rtl/EditMask.h"
#include "platform/rtl/Exceptions.h"

#include <QMenu>

#include <algorithm>

namespace {

// Accepts -1 (no selection) through count-1. For example, with count 3, values -1..2 pass, and 3
// or -2 throw EListError naming the value.
void CheckIndex(int value, int count)
{
    if (value < -1 || value >= count)
        throw EListError(QString::fromLatin1(SListIndexError).arg(value));
}

void DrawCaption(TCanvas& canvas, const TRect& rect, const QString& text, TAlignment alignment, bool enabled)
{
    // A clear brush draws the text over whatever background the caller has already painted. A
    // disabled caption changes the canvas font color to clGrayText.
    canvas.Brush()->SetStyle(bsClear);
    if (!enabled)
        canvas.Font()->SetColor(clGrayText);
    const TSize extent = canvas.TextExtent(text);
    int x = rect.left;
    // x follows the alignment. For example, in a rect 0..75 with text 35 wide, centered text
    // starts at 20 and right-justified text at 40.
    if (alignment == taCenter)
        x = rect.left + (RectWidth(rect) - extent.cx) / 2;
    else if (alignment == taRightJustify)
        x = rect.right - extent.cx;
    // The text is centered vertically, and TextRect clips it to rect.
    canvas.TextRect(rect, x, rect.top + (RectHeight(rect) - extent.cy) / 2, text);
}

// Keys that open a combo box's list: F4, or Alt with the down arrow.
constexpr WORD KeyF4 = 0x73;
constexpr WORD KeyDownArrow = 0x28;

// The width of a combo box's drop-down button.
constexpr int DropDownButtonWidth = 17;

// A single handler shared by all combo boxes; while it is empty, DropDown uses ShowDropDownList
// instead.
TComboBox::TDropDownHandler& DropDownHandler()
{
    static TComboBox::TDropDownHandler handler;
    return handler;
}

// The built-in drop-down: a list of the items below the box, the selected one checked.
int ShowDropDownList(TComboBox& box)
{
    // The menu stands in for the list; exec below blocks until the user picks an entry or
    // dismisses it.
    QMenu list;
    list.setMinimumWidth(box.Width());
    std::vector<QAction*> actions;
    for (int i = 0; i < box.Items()->Count(); ++i) {
        QAction* action = list.addAction(box.Items()->Strings(i));
        action->setCheckable(true);
        action->setChecked(i == box.ItemIndex());
        actions.push_back(action);
    }
    // The list opens at the box's lower-left corner, converted to screen coordinates.
    const TPoint at = box.ClientToScreen(Point(0, box.Height()));
    // exec returns the chosen action, or null on dismissal, and find maps it back to its item
    // index, so dismissal yields -1.
    const auto chosen = std::find(actions.begin(), actions.end(), list.exec(QPoint(at.x, at.y)));
    return chosen == actions.end() ? -1 : int(chosen - actions.begin());
}

// An ampersand is dropped and the character after it is kept as text. For example, "&File" gives
// "File" and "A&&B" gives "A&B"; a trailing ampersand is kept because nothing follows it.
QString WithoutAccelerator(const QString& caption)
{
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) {
            ++i;
        }
        out += caption[i];
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------

KEM_CLASS_IMPL(TLabel)
{
    p.Enum("Alignment", &TLabel::Alignment, &TLabel::SetAlignment).Default(taLeftJustify);
    p.Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).Default(true);
    p.String("Caption", &TLabel::Caption, &TLabel::SetCaption).Default("");
    p.Boolean("ParentColor", &TLabel::ParentColor, &TLabel::SetParentColor).Default(true);
    p.Boolean("Transparent", &TLabel::Transparent, &TLabel::SetTransparent).Default(true);
    p.Boolean("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap).Default(false);
}

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
    SetParentColor(true);
    SetBounds(0, 0, 65, 17);
}

void TLabel::SetAlignment(TAlignment value)
{
    FAlignment = value;
    Invalidate();
}

void TLabel::SetAutoSize(bool value)
{
    FAutoSize = value;
    AdjustBounds();
}

void TLabel::SetTransparent(bool value)
{
    // Transparency has no field of its own: a transparent label lacks csOpaque, an opaque one has
    // it, and Transparent() is read back from that style.
    SetControlStyle(value ? ControlStyle() - TControlStyle{csOpaque} : ControlStyle() + TControlStyle{csOpaque});
    Invalidate();
}

void TLabel::SetWordWrap(bool value)
{
    FWordWrap = value;
    AdjustBounds();
    Invalidate();
}

// A caption change resizes an auto-sized label.
void TLabel::TextChanged() { AdjustBounds(); }

void TLabel::AdjustBounds()
{
    // Only auto-sized, non-wrapping labels are resized. While loading this is skipped, and Loaded
    // calls it once the properties are in.
    if (!FAutoSize || FWordWrap || ComponentState().Contains(csLoading))
        return;
    // Measuring uses a recording DC made from the screen device info, so it works before the label
    // has a widget. The handle is detached from the canvas before the DC is deleted.
    HDC dc = GdiCreateRecordingDC(GdiScreenDeviceInfo());
    TCanvas canvas;
    canvas.SetHandle(dc);
    canvas.Font()->Assign(Font());
    const QString text = WithoutAccelerator(Caption());
    // An empty caption is measured as one space, so the label keeps a line's height and a small
    // width.
    const TSize extent = canvas.TextExtent(text.isEmpty() ? QStringLiteral(" ") : text);
    canvas.SetHandle(nullptr);
    DeleteDC(dc);
    // A right-justified label keeps its right edge.
    const int left = FAlignment == taRightJustify ? Left() + Width() - extent.cx : Left();
    SetBounds(left, Top(), extent.cx, extent.cy);
}

void TLabel::Loaded()
{
    TGraphicControl::Loaded();
    // Resizing waits until here because AdjustBounds returns early while csLoading is set.
    AdjustBounds();
}

void TLabel::WndProc(TMessage& message)
{
    TGraphicControl::WndProc(message);
    // The base class handles CM_FONTCHANGED first, and then the new font is measured.
    if (message.Msg == CM_FONTCHANGED)
        AdjustBounds();
}

void TLabel::Paint()
{
    TCanvas& canvas = *Canvas();
    const TRect rect = ClientRect();
    // A transparent label leaves the background unfilled, so whatever lies behind it shows
    // through.
    if (!Transparent())
        canvas.FillRect(rect);
    DrawCaption(canvas, rect, WithoutAccelerator(Caption()), FAlignment, Enabled());
}

// ---------------------------------------------------------------------------------

KEM_CLASS_IMPL(TButton)
{
    p.Boolean("Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false);
    // Color is written to the stream only when the button does not take its parent's color.
    p.Integer("Color", &TButton::Color, &TButton::SetColor)
        .Idents(ColorIdentTable())
        .Default(clBtnFace)
        .Stored([](TButton& c) { return !c.ParentColor(); });
    p.String("Caption", &TButton::Caption, &TButton::SetCaption).Default("");
    p.Boolean("Default", &TButton::Default, &TButton::SetDefault).Default(false);
    p.Integer("ModalResult", &TButton::ModalResult, &TButton::SetModalResult).Default(mrNone);
    p.Boolean("TabStop", &TButton::TabStop, &TButton::SetTabStop).Default(true);
}

TButton::TButton(TComponent* owner) : TCustomControl(owner)
{
    SetTabStop(true);
    SetColor(clBtnFace);
    SetBounds(0, 0, 75, 25);
}

void TButton::Click()
{
    // With a modal result, the parent form's ModalResult is set before the inherited Click runs;
    // without a parent form only the inherited Click runs.
    if (FModalResult != mrNone)
        if (TCustomForm* form = GetParentForm(this))
            form->SetModalResult(FModalResult);
    TCustomControl::Click();
}

void TButton::Paint()
{
    TCanvas& canvas = *Canvas();
    TRect rect = ClientRect();
    canvas.FillRect(rect);
    // A one-pixel raised frame inside the filled face.
    Frame3D(canvas, rect, clBtnHighlight, cl3DDkShadow, 1);
    DrawCaption(canvas, rect, WithoutAccelerator(Caption()), taCenter, Enabled());
}

// ---------------------------------------------------------------------------------

KEM_CLASS_IMPL(TButtonControl)
{
    p.String("Caption", &TButtonControl::Caption, &TButtonControl::SetCaption).Default("");
    p.Boolean("Checked", &TButtonControl::Checked, &TButtonControl::SetChecked).Default(false);
}

TButtonControl::TButtonControl(TComponent* owner) : TCustomControl(owner)
{
    SetTabStop(true);
    SetColor(clBtnFace);
    SetBounds(0, 0, 97, 17);
}

void TButtonControl::SetChecked(bool value)
{
    // Setting the same state returns here, so no OnClick fires without a real change.
    if (value == FChecked)
        return;
    FChecked = value;
    Invalidate();
    // It calls TCustomControl::Click directly, because TCheckBox::Click toggles through SetChecked
    // and would loop back here. Changes made while loading fire nothing.
    if (!ComponentState().Contains(csLoading))
        TCustomControl::Click();
}

void TButtonControl::PaintMark(const TRect& box)
{
    TCanvas& canvas = *Canvas();
    canvas.Brush()->SetColor(clWindow);
    canvas.Pen()->SetColor(clBtnShadow);
    // Round() chooses between a circle and a square box; the same choice is made again for the
    // checked mark.
    if (Round())
        canvas.Ellipse(box);
    else
        canvas.Rectangle(box);
    if (!FChecked)
        return;
    canvas.Brush()->SetColor(clWindowText);
    canvas.Pen()->SetColor(clWindowText);
    if (Round()) {
        // A checked round mark is a dot inset 3 pixels on each side.
        canvas.Ellipse(Rect(box.left + 3, box.top + 3, box.right - 3, box.bottom - 3));
        return;
    }
    // A tick three pixels thick: down from the left to the foot, then up to the right.
    for (int dy = 0; dy < 3; ++dy) {
        canvas.MoveTo(box.left + 3, box.top + 5 + dy);
        canvas.LineTo(box.left + 5, box.top + 7 + dy);
        canvas.LineTo(box.left + 10, box.top + 2 + dy);
    }
}

void TButtonControl::Paint()
{
    TCanvas& canvas = *Canvas();
    const TRect rect = ClientRect();
    canvas.FillRect(rect);
    // The mark is 13 pixels square, centered vertically at the left, and the caption starts 4
    // pixels to its right.
    const int size = 13;
    const int top = (RectHeight(rect) - size) / 2;
    PaintMark(Rect(0, top, size, top + size));
    canvas.Brush()->SetColor(Color());
    canvas.Font()->Assign(Font());
    DrawCaption(
        canvas, Rect(size + 4, 0, rect.right, rect.bottom), WithoutAccelerator(Caption()), taLeftJustify, Enabled());
}

KEM_CLASS_IMPL(TCheckBox) {}

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner) {}

void TCheckBox::Click()
{
    // Toggling fires OnClick through SetChecked.
    SetChecked(!Checked());
}

KEM_CLASS_IMPL(TRadioButton) {}

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) {}

void TRadioButton::SetChecked(bool value)
{
    if (value == FChecked)
        return;
    FChecked = value;
    Invalidate();
    // Unchecking stops here, so it never fires OnClick.
    if (!value)
        return;
    // Only radio buttons with the same parent are unchecked. Each sibling's SetChecked(false)
    // stops at the check above, so siblings fire no OnClick.
    if (TWinControl* parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TRadioButton*>(parent->Controls(i)); other && other != this)
                other->SetChecked(false);
    if (!ComponentState().Contains(csLoading))
        TCustomControl::Click();
}

// Clicking an already checked radio button does nothing, because SetChecked sees no change.
void TRadioButton::Click() { SetChecked(true); }

// ---------------------------------------------------------------------------------

KEM_CLASS_IMPL(TGroupBox)
{
    p.String("Caption", &TGroupBox::Caption, &TGroupBox::SetCaption).Default("");
    p.Integer("Color", &TGroupBox::Color, &TGroupBox::SetColor)
        .Idents(ColorIdentTable())
        .Default(clBtnFace)
        .Stored([](TGroupBox& c) { return !c.ParentColor(); });
}

TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls, csOpaque});
    SetColor(clBtnFace);
    SetBounds(0, 0, 185, 105);
}

// The children's area is inset 2 pixels at the sides and bottom and 16 at the top, which leaves
// room for the caption.
void TGroupBox::AdjustClientRect(TRect& rect) const
{
    TCustomControl::AdjustClientRect(rect);
    rect.left += 2;
    rect.top += 16;
    rect.right -= 2;
    rect.bottom -= 2;
}

void TGroupBox::Paint()
{
    TCanvas& canvas = *Canvas();
    canvas.FillRect(ClientRect());
    // The frame starts 7 pixels down so its top edge runs through the caption line.
    TRect frame = Rect(0, 7, Width(), Height());
    Frame3D(canvas, frame, clBtnShadow, clBtnHighlight, 1);
    if (Caption().isEmpty())
        return;
    const QString text = WithoutAccelerator(Caption());
    const TSize extent = canvas.TextExtent(text);
    // The caption is painted with a solid brush in the box color, blanking the frame line behind
    // the text.
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(Color());
    canvas.TextRect(Rect(8, 0, 8 + extent.cx, extent.cy), 8, 0, text);
}

// ---------------------------------------------------------------------------------

KEM_CLASS_IMPL(TRadioGroup)
{
    p.Integer("Columns", &TRadioGroup::Columns, &TRadioGroup::SetColumns).Default(1);
    p.Integer("ItemIndex", &TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex).Default(-1);
    p.Strings("Items", &TRadioGroup::Items);
}

TRadioGroup::TRadioGroup(TComponent* owner) : TGroupBox(owner), FItems(std::make_unique<TStringList>())
{
    // Any change to Items rebuilds and relabels the buttons through UpdateButtons.
    FItems->SetOnChange([this](TStrings&) { UpdateButtons(); });
}

// Clearing the handler stops FItems from calling back into this group while the group is being
// destroyed.
TRadioGroup::~TRadioGroup() { FItems->SetOnChange(nullptr); }

TRadioButton* TRadioGroup::Buttons(int index) const
{
    if (index < 0 || index >= int(FButtons.size()))
        throw EListError(QString::fromLatin1(SListIndexError).arg(index));
    // Throws EListError for any index outside the current buttons, including -1.
    return FButtons[size_t(index)];
}

void TRadioGroup::Loaded()
{
    TGroupBox::Loaded();
    // UpdateButtons skips while loading, so the buttons are first built here, from the streamed
    // Items and ItemIndex.
    UpdateButtons();
}

void TRadioGroup::SetItemIndex(int value)
{
    // While loading, the index is kept unchecked because Items may not be read yet; UpdateButtons
    // later drops it if it names no item.
    if (ComponentState().Contains(csLoading)) {
        FItemIndex = value;
        return;
    }
    CheckIndex(value, FItems->Count());
    FItemIndex = value;
    // With FUpdating set, the buttons' click handlers ignore what happens here.
    FUpdating = true;
    for (size_t i = 0; i < FButtons.size(); ++i)
        if (int(i) != value)
            FButtons[i]->SetChecked(false);
    FUpdating = false;
    // The chosen button is checked after FUpdating is cleared, so its handler runs, sets
    // FItemIndex again and fires the group's Click. If that button was already checked, SetChecked
    // sees no change and no Click fires.
    if (value >= 0)
        FButtons[size_t(value)]->SetChecked(true);
}

void TRadioGroup::SetColumns(int value)
{
    // Columns are kept within 1..16; for example, 0 becomes 1 and 20 becomes 16.
    FColumns = std::clamp(value, 1, 16);
    ArrangeButtons();
}

void TRadioGroup::UpdateButtons()
{
    // Skipped while loading, because Loaded calls it, and while destroying, when the buttons are
    // going away.
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying))
        return;
    // Surplus buttons are removed from the end, so the remaining buttons keep their indexes and
    // handlers.
    while (int(FButtons.size()) > FItems->Count()) {
        TRadioButton* b = FButtons.back();
        FButtons.pop_back();
        DestroyObject(b);
    }
    while (int(FButtons.size()) < FItems->Count()) {
        // The buttons belong to the group only: they are neither named nor streamed.
        auto* b = new TRadioButton(nullptr);
        b->SetParent(this);
        const int index = int(FButtons.size());
        // Each handler captures its own index. A user click on button i sets FItemIndex to i and
        // fires the group's Click, unless FUpdating is set.
        b->SetOnClick(TNotifyEvent([this, index](TObject*) {
            if (FUpdating)
                return;
            FItemIndex = index;
            TGroupBox::Click();
        }));
        FButtons.push_back(b);
    }
    // Every caption is set again, because any item's text may have changed, not only the added
    // ones.
    for (size_t i = 0; i < FButtons.size(); ++i)
        FButtons[i]->SetCaption(FItems->Strings(int(i)));
    // An index that no longer names an item is dropped; for example, ItemIndex 3 becomes -1 when
    // Items shrinks to 2.
    if (FItemIndex >= FItems->Count())
        FItemIndex = -1;
    // The check states are brought in line with FItemIndex while FUpdating is set, so no group
    // Click fires.
    FUpdating = true;
    for (size_t i = 0; i < FButtons.size(); ++i)
        FButtons[i]->SetChecked(int(i) == FItemIndex);
    FUpdating = false;
    ArrangeButtons();
}

void TRadioGroup::ArrangeButtons()
{
    if (FButtons.empty())
        return;
    TRect rect = ClientRect();
    AdjustClientRect(rect);
    // The buttons fill column by column: rows is the item count divided by columns, rounded up.
    // For example, 5 items in 2 columns give 3 rows, with items 0-2 in column 0 and items 3-4 in
    // column 1.
    const int rows = (int(FButtons.size()) + FColumns - 1) / FColumns;
    const int columnWidth = RectWidth(rect) / FColumns;
    const int rowHeight = std::max(RectHeight(rect) / std::max(rows, 1), 1);
    for (size_t i = 0; i < FButtons.size(); ++i) {
        const int column = int(i) / rows;
        const int row = int(i) % rows;
        // Each button is indented 4 pixels, is 8 pixels narrower than its column, and is at most
        // 17 pixels high.
        FButtons[i]->SetBounds(rect.left + 4 + column * columnWidth, rect.top + row * rowHeight,
            std::max(columnWidth - 8, 0), std::min(rowHeight, 17));
    }
}

// ---------------------------------------------------------------------------------

KEM_CLASS_IMPL(TCustomEdit)
{
    p.Integer("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0);
    p.Boolean("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false);
    p.Boolean("TabStop", &TCustomEdit::TabStop, &TCustomEdit::SetTabStop).Default(true);
    p.Event("OnChange", &TCustomEdit::FOnChange);
}

TCustomEdit::TCustomEdit(TComponent* owner) : TCustomControl(owner)
{
    SetControlStyle(ControlStyle() - TControlStyle{csSetCaption});
    SetTabStop(true);
    SetBorderStyle(bsSingle);
    SetBounds(0, 0, 121, 21);
}

void TCustomEdit::SetSelStart(int value)
{
    // The start is clamped to 0..length of the text, and any selection collapses to a caret.
    FSelStart = std::clamp(value, 0, int(Text().size()));
    FSelLength = 0;
}

void TCustomEdit::SelectAll()
{
    FSelStart = 0;
    FSelLength = int(Text().size());
}

QString TCustomEdit::SelText() const { return Text().mid(FSelStart, FSelLength); }

void TCustomEdit::TextChanged()
{
    // The selection is pulled inside the new text. For example, when the text shrinks to 3
    // characters with start 5 and length 2, start becomes 3 and length 0.
    FSelStart = std::min(FSelStart, int(Text().size()));
    FSelLength = std::min(FSelLength, int(Text().size()) - FSelStart);
    // OnChange is not fired while loading.
    if (!ComponentState().Contains(csLoading))
        FOnChange(this);
}

void TCustomEdit::Replace(const QString& text)
{
    QString value = Text();
    // The candidate text replaces the selection with text; it is applied only if both checks below
    // pass.
    value.replace(FSelStart, FSelLength, text);
    // A MaxLength of 0 means no limit. An over-long result is dropped whole, not cut down to fit.
    if (FMaxLength > 0 && value.size() > FMaxLength)
        return;
    if (!AcceptText(value))
        return;
    // The caret goes after the inserted text. For example, "abcd" with start 1, length 2 and "X"
    // gives "aXd" with the caret at 2.
    const int caret = FSelStart + int(text.size());
    FModified = true;
    SetText(value);
    FSelStart = std::min(caret, int(Text().size()));
    FSelLength = 0;
}

void TCustomEdit::KeyPress(QChar& key)
{
    TCustomControl::KeyPress(key);
    if (key.isNull() || FReadOnly)
        return;
    if (key == QLatin1Char('\b')) {
        // With no selection, backspace first selects the character before the caret. At position 0
        // the selection stays empty, so Replace removes nothing.
        if (FSelLength == 0 && FSelStart > 0) {
            --FSelStart;
            FSelLength = 1;
        }
        Replace(QString());
        return;
    }
    // Only printable characters are inserted; other control characters are ignored.
    if (key.isPrint())
        Replace(QString(key));
}

void TCustomEdit::KeyDown(WORD& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    switch (key) {
    // These keys move the caret through SetSelStart, which clamps and collapses the selection.
    // Moving right starts from the selection's end, so with start 1 and length 1 in "abc" the
    // caret lands at 3.
    case 0x25: SetSelStart(FSelStart - 1); break;
    case 0x27: SetSelStart(FSelStart + FSelLength + 1); break;
    case 0x24: SetSelStart(0); break;
    case 0x23: SetSelStart(int(Text().size())); break;
    // Unless read-only, this key removes the selection, or with none the character after the
    // caret; at the end of the text nothing is removed.
    case 0x2E:
        if (!FReadOnly) {
            if (FSelLength == 0)
                FSelLength = FSelStart < Text().size() ? 1 : 0;
            Replace(QString());
        }
        break;
    default: break;
    }
}

void TCustomEdit::Paint()
{
    TCanvas& canvas = *Canvas();
    canvas.FillRect(ClientRect());
    canvas.Brush()->SetStyle(bsClear);
    // The text is drawn at a fixed 2,1 offset, with no horizontal scrolling.
    canvas.TextOut(2, 1, Text());
}

KEM_CLASS_IMPL(TEdit) { p.String("Text", &TEdit::Text, &TEdit::SetText).Default(""); }

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {}

KEM_CLASS_IMPL(TMaskEdit)
{
    p.String("EditMask", &TMaskEdit::EditMask, &TMaskEdit::SetEditMask).Default("");
    p.String("Text", &TMaskEdit::Text, &TMaskEdit::SetText).Default("");
}

TMaskEdit::TMaskEdit(TComponent* owner) : TCustomEdit(owner) {}

void TMaskEdit::SetEditMask(const QString& value)
{
    FEditMask = value;
    Invalidate();
}

// With no mask the plain text is shown; otherwise FormatMaskText applies the mask to Text.
QString TMaskEdit::EditText() const { return FEditMask.isEmpty() ? Text() : FormatMaskText(FEditMask, Text()); }

// ---------------------------------------------------------------------------------

KEM_CLASS_IMPL(TMemo)
{
    p.Strings("Lines", &TMemo::Lines);
    p.Enum("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars).Default(ssNone);
    p.Boolean("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap).Default(true);
}

TMemo::TMemo(TComponent* owner)
    : TCustomEdit(owner),
      FLines(std::make_unique<TStringList>()),
      FBars(std::make_unique<TOwnScrollBars>(this))
{
    // Lines and Text hold the same content. FSyncing stops the echo: a Lines change sets Text, and
    // TextChanged then sees FSyncing and leaves Lines alone.
    FLines->SetOnChange([this](TStrings& lines) {
        if (FSyncing)
            return;
        FSyncing = true;
        QString text = lines.Text();
        // The line break at the end of lines.Text(), if any, is chopped, so Text has no trailing
        // break.
        if (text.endsWith(QLatin1String("\r\n")))
            text.chop(2);
        SetText(text);
        FSyncing = false;
    });
    SetBounds(0, 0, 185, 89);
}

TMemo::~TMemo() { FLines->SetOnChange(nullptr); }

void TMemo::SetWordWrap(bool value)
{
    FWordWrap = value;
    // Wrapped text never scrolls sideways, so toggling wrap resets the horizontal offset.
    FLeftPixel = 0;
    UpdateScrollBars();
    Invalidate();
}

void TMemo::SetScrollBars(TScrollStyle value)
{
    FScrollBars = value;
    UpdateScrollBars();
    Invalidate();
}

// There is never a horizontal bar while words wrap, whatever ScrollBars says.
bool TMemo::HorizontalBar() const { return !FWordWrap && (FScrollBars == ssHorizontal || FScrollBars == ssBoth); }

bool TMemo::VerticalBar() const { return FScrollBars == ssVertical || FScrollBars == ssBoth; }

TRect TMemo::ClientRect() const
{
    TRect r = TCustomEdit::ClientRect();
    // FBars is null until the member initializers have run, so calls made before that get the
    // plain client area.
    if (!FBars)
        return r;
    // Each bar shown takes Size pixels off the client area, never below zero.
    if (VerticalBar())
        r.right = std::max(r.right - TOwnScrollBars::Size, 0);
    if (HorizontalBar())
        r.bottom = std::max(r.bottom - TOwnScrollBars::Size, 0);
    return r;
}

namespace {

// Breaks one line into rows of at most width pixels, at the last blank that fits
// (a word wider than a row is broken where it overflows).
void WrapLine(TCanvas& canvas, const QString& line, int width, QStringList& rows)
{
    QString rest = line;
    // The loop ends once the rest fits or is a single character, so one character wider than the
    // row still gets a row of its own.
    while (canvas.TextWidth(rest) > width && rest.size() > 1) {
        int fit = 1;
        // fit grows one character at a time while the prefix of fit+1 characters still fits,
        // starting from at least one.
        while (fit < rest.size() && canvas.TextWidth(rest.left(fit + 1)) <= width)
            ++fit;
        // A blank at index 0 is not used as a cut, so a line that starts with a space breaks hard
        // instead.
        const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '), fit);
        const int cut = blank > 0 ? int(blank) : fit;
        rows.push_back(rest.left(cut));
        // Breaking at a blank drops that blank. For example, with each character one unit wide and
        // width 5, "aaa bbb ccc" gives "aaa", "bbb" and "ccc".
        rest = rest.mid(blank > 0 ? cut + 1 : cut);
    }
    rows.push_back(rest);
}

} // namespace

QStringList TMemo::ShownLines()
{
    QStringList rows;
    if (!FWordWrap) {
        for (int i = 0; i < FLines->Count(); ++i)
            rows.push_back(FLines->Strings(i));
        return rows;
    }
    TCanvas& canvas = *Canvas();
    canvas.Font()->Assign(Font());
    // The wrap width leaves 2 pixels on each side, matching the x offset of 2 in Paint, and is at
    // least 1.
    const int width = std::max(ClientWidth() - 4, 1);
    for (int i = 0; i < FLines->Count(); ++i)
        WrapLine(canvas, FLines->Strings(i), width, rows);
    return rows;
}

int TMemo::LineHeight()
{
    Canvas()->Font()->Assign(Font());
    // "Wg" is measured so the height covers both tall letters and descenders; the result is at
    // least 1.
    return std::max(Canvas()->TextHeight(QStringLiteral("Wg")), 1);
}

// For example, a client 85 pixels high with 13-pixel lines gives (85-2)/13 = 6 lines, never fewer
// than 1.
int TMemo::LinesInView() { return std::max((ClientHeight() - 2) / LineHeight(), 1); }

int TMemo::LongestLine()
{
    Canvas()->Font()->Assign(Font());
    int longest = 0;
    for (int i = 0; i < FLines->Count(); ++i)
        longest = std::max(longest, Canvas()->TextWidth(FLines->Strings(i)));
    return longest;
}

void TMemo::SetTopLine(int value)
{
    const int last = std::max(int(ShownLines().size()) - LinesInView(), 0);
    value = std::clamp(value, 0, last);
    if (value == FTopLine)
        return;
    FTopLine = value;
    UpdateScrollBars();
    Invalidate();
}

void TMemo::UpdateScrollBars()
{
    // Nothing happens until the widget and its bars exist, or while loading.
    if (!FBars || !Widget() || ComponentState().Contains(csLoading))
        return;
    TOwnScrollBars::TBar vertical;
    TOwnScrollBars::TBar horizontal;
    if (VerticalBar()) {
        const int rows = int(ShownLines().size());
        const int view = LinesInView();
        // For example, 20 rows with 6 in view give a range of 0..14, a page of 6 and the position
        // FTopLine.
        vertical = {true, std::max(rows - view, 0), view, FTopLine};
    }
    if (HorizontalBar()) {
        // Sideways scrolling works in steps of 8 pixels: the longest line plus a 4-pixel margin,
        // minus the client width, rounded up. For example, a 300-pixel line in a 181-pixel client
        // gives (300+4-181+7)/8 = 16 steps.
        const int steps = std::max((LongestLine() + 4 - ClientWidth() + 7) / 8, 0);
        horizontal = {true, steps, std::max(ClientWidth() / 8, 1), FLeftPixel / 8};
    }
    FBars->Place(ClientRect(), horizontal, vertical);
}

void TMemo::CreateWidgetParts(QWidget* widget)
{
    FBars->Create(widget);
    // The bars are placed right away, so a memo created with ScrollBars set shows them at once.
    UpdateScrollBars();
}

void TMemo::TextChanged()
{
    // An edit of Text is split back into Lines, unless this change came from Lines itself.
    if (!FSyncing) {
        FSyncing = true;
        FLines->SetText(Text());
        FSyncing = false;
    }
    if (!ComponentState().Contains(csLoading)) {
        // After a text change the top line is kept within 0..rows-1.
        FTopLine = std::clamp(FTopLine, 0, std::max(int(ShownLines().size()) - 1, 0));
        UpdateScrollBars();
    }
    TCustomEdit::TextChanged();
}

void TMemo::WndProc(TMessage& message)
{
    switch (message.Msg) {
    // The memo asks for all keys, arrows and characters, so dialog key handling passes them on to
    // it.
    case WM_GETDLGCODE: message.Result = DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case WM_VSCROLL: {
        const int view = LinesInView();
        // The maximum, rows minus the view, may be negative; Scrolled then returns 0, and
        // SetTopLine clamps again.
        SetTopLine(TOwnScrollBars::Scrolled(message.WParam, FTopLine, view, int(ShownLines().size()) - view));
        return;
    }
    case WM_HSCROLL: {
        if (FWordWrap)
            return;
        const int steps = std::max((LongestLine() + 4 - ClientWidth() + 7) / 8, 0);
        // FLeftPixel is always a multiple of 8, because the bar position is in steps of 8 pixels.
        FLeftPixel
            = 8 * TOwnScrollBars::Scrolled(message.WParam, FLeftPixel / 8, std::max(ClientWidth() / 8, 1), steps);
        UpdateScrollBars();
        Invalidate();
        return;
    }
    // Each wheel notch becomes three WM_VSCROLL line steps.
    case WM_MOUSEWHEEL: TOwnScrollBars::WheelToLines(*this, message); return;
    case WM_SIZE:
        // A new size changes how many lines fit, so the top line is clamped again. The break lets
        // the base class handle WM_SIZE as well.
        FTopLine = std::clamp(FTopLine, 0, std::max(int(ShownLines().size()) - LinesInView(), 0));
        UpdateScrollBars();
        break;
    default: break;
    }
    TCustomEdit::WndProc(message);
}

void TMemo::KeyPress(QChar& key)
{
    // Enter inserts a CRLF pair into Text; TextChanged then splits it into a new line in Lines.
    if (key == QLatin1Char('\r') && !ReadOnly()) {
        Replace(QStringLiteral("\r\n"));
        return;
    }
    TCustomEdit::KeyPress(key);
}

void TMemo::Paint()
{
    TCanvas& canvas = *Canvas();
    canvas.FillRect(ClientRect());
    const QStringList rows = ShownLines();
    canvas.Brush()->SetStyle(bsClear);
    const int lineHeight = LineHeight();
    // One extra row is drawn, so a partly visible last row shows.
    const int view = LinesInView() + 1;
    for (int i = FTopLine; i < rows.size() && i < FTopLine + view; ++i)
        canvas.TextRect(ClientRect(), 2 - FLeftPixel, 1 + (i - FTopLine) * lineHeight, rows[i]);
}

// ---------------------------------------------------------------------------------

KEM_CLASS_IMPL(TListBox)
{
    p.Integer("Columns", &TListBox::Columns, &TListBox::SetColumns).Default(0);
    p.Boolean("IntegralHeight", &TListBox::IntegralHeight, &TListBox::SetIntegralHeight).Default(false);
    p.Integer("ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight).Default(16);
    p.Strings("Items", &TListBox::Items);
    p.Boolean("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect).Default(false);
    p.Enum("Style", &TListBox::Style, &TListBox::SetStyle).Default(lbStandard);
    p.Boolean("TabStop", &TListBox::TabStop, &TListBox::SetTabStop).Default(true);
    p.Event("OnDrawItem", &TListBox::FOnDrawItem);
}

TListBox::TListBox(TComponent* owner)
    : TCustomControl(owner),
      FItems(std::make_unique<TStringList>()),
      FBars(std::make_unique<TOwnScrollBars>(this))
{
    FItems->SetOnChange([this](TStrings&) { ItemsChanged(); });
    SetTabStop(true);
    SetBorderStyle(bsSingle);
    SetBounds(0, 0, 121, 97);
}

TListBox::~TListBox() { FItems->SetOnChange(nullptr); }

void TListBox::ItemsChanged()
{
    // New entries start unselected. Indexes that now fall past the end are reset, and a pending
    // single selection is dropped.
    FSelected.resize(size_t(FItems->Count()), false);
    if (FItemIndex >= FItems->Count())
        FItemIndex = -1;
    if (FAnchor >= FItems->Count())
        FAnchor = -1;
    FPendingSingle = -1;
    FTopIndex = std::clamp(FTopIndex, 0, std::max(FItems->Count() - 1, 0));
    UpdateScrollBars();
    Invalidate();
}

void TListBox::SetItemIndex(int value)
{
    CheckIndex(value, FItems->Count());
    FItemIndex = value;
    // Without MultiSelect, setting the index clears every other selection; with it, the item is
    // added to the selection. -1 selects nothing new.
    if (!FMultiSelect)
        std::fill(FSelected.begin(), FSelected.end(), false);
    if (value >= 0) {
        FSelected[size_t(value)] = true;
        MakeVisible(value);
    }
    Invalidate();
}

void TListBox::SetStyle(TListBoxStyle value)
{
    FStyle = value;
    Invalidate();
}

void TListBox::SetItemHeight(int value)
{
    // A height below 1 is refused, since rows are found by dividing by it.
    if (value < 1)
        throw EInvalidArgument(QStringLiteral("Item height must be at least 1"));
    FItemHeight = value;
    // Setting IntegralHeight again snaps the control's height to the new item height.
    SetIntegralHeight(FIntegralHeight);
    UpdateScrollBars();
    Invalidate();
}

void TListBox::SetMultiSelect(bool value)
{
    FMultiSelect = value;
    if (!value) {
        std::fill(FSelected.begin(), FSelected.end(), false);
        if (FItemIndex >= 0)
            FSelected[size_t(FItemIndex)] = true;
    }
}

// Returns -1 when MultiSelect is off, not the count.
int TListBox::SelCount() const { return FMultiSelect ? int(std::count(FSelected.begin(), FSelected.end(), true)) : -1; }

bool TListBox::Selected(int index) const
{
    if (index < 0 || index >= FItems->Count())
        throw EListError(QString::fromLatin1(SListIndexError).arg(index));
    return FSelected[size_t(index)];
}

void TListBox::SetSelected(int index, bool value)
{
    if (index < 0 || index >= FItems->Count())
        throw EListError(QString::fromLatin1(SListIndexError).arg(index));
    if (!FMultiSelect) {
        // In single-select mode, selecting an item makes it the ItemIndex. Deselecting the current
        // item sets -1, and deselecting another item leaves the index as it is.
        SetItemIndex(value ? index : (FItemIndex == index ? -1 : FItemIndex));
        return;
    }
    FSelected[size_t(index)] = value;
    Invalidate();
}

void TListBox::SetColumns(int value)
{
    FColumns = std::max(value, 0);
    FTopIndex = 0;
    UpdateScrollBars();
    Invalidate();
}

void TListBox::SetIntegralHeight(bool value)
{
    FIntegralHeight = value;
    // The bounds are applied again unchanged, so SetBounds snaps the height.
    if (value)
        SetBounds(Left(), Top(), Width(), Height());
}

void TListBox::SetBounds(int left, int top, int width, int height)
{
    if (FIntegralHeight) {
        const int border = BorderStyle() == bsSingle ? 4 : 0;
        const int client = std::max(height - border, 0);
        // The client height is rounded down to whole items, with a 4-pixel border for bsSingle.
        // For example, height 105 with 16-pixel items gives client 101, then 96, then height 100.
        height = client - client % FItemHeight + border;
    }
    TCustomControl::SetBounds(left, top, width, height);
    UpdateScrollBars();
}

void TListBox::SetTopIndex(int value)
{
    int last = std::max(FItems->Count() - 1, 0);
    // In a single column the top index stops where the last page is full. For example, 30 items
    // with 6 rows allow tops 0..24.
    if (FColumns == 0)
        last = std::max(FItems->Count() - RowsPerColumn(), 0);
    value = std::clamp(value, 0, last);
    if (FColumns > 0)
        value -= value % RowsPerColumn();
    if (value == FTopIndex)
        return;
    FTopIndex = value;
    UpdateScrollBars();
    Invalidate();
}

// At least one row, even when height is smaller than an item.
int TListBox::RowsIn(int height) const { return std::max(height / FItemHeight, 1); }

bool TListBox::VerticalBarShown() const
{
    // The area without bars is used here, because ClientRect itself asks these functions.
    return FColumns == 0 && FItems->Count() > RowsIn(RectHeight(TCustomControl::ClientRect()));
}

bool TListBox::HorizontalBarShown() const
{
    return FColumns > 0 && FItems->Count() > RowsIn(RectHeight(TCustomControl::ClientRect())) * FColumns;
}

TRect TListBox::ClientRect() const
{
    TRect r = TCustomControl::ClientRect();
    // FItems is null until the member initializers have run, so calls made before that get the
    // plain area.
    if (!FItems)
        return r;
    if (VerticalBarShown())
        r.right = std::max(r.right - TOwnScrollBars::Size, 0);
    if (HorizontalBarShown())
        r.bottom = std::max(r.bottom - TOwnScrollBars::Size, 0);
    return r;
}

int TListBox::RowsPerColumn() const { return RowsIn(ClientHeight()); }

void TListBox::UpdateScrollBars()
{
    if (!FBars || !Widget())
        return;
    const int rows = RowsPerColumn();
    const int count = FItems->Count();
    TOwnScrollBars::TBar vertical;
    TOwnScrollBars::TBar horizontal;
    if (VerticalBarShown())
        vertical = {true, count - rows, rows, FTopIndex};
    if (HorizontalBarShown()) {
        // The horizontal bar counts columns, rounded up. For example, 20 items in 6 rows give 4
        // columns; with 2 visible, the range is 0..2 and the position is FTopIndex/6.
        const int columns = (count + rows - 1) / rows;
        horizontal = {true, columns - FColumns, FColumns, FTopIndex / rows};
    }
    FBars->Place(ClientRect(), horizontal, vertical);
}

void TListBox::CreateWidgetParts(QWidget* widget)
{
    FBars->Create(widget);
    UpdateScrollBars();
}

void TListBox::MakeVisible(int index)
{
    if (index < 0 || index >= FItems->Count())
        return;
    const int rows = RowsPerColumn();
    const int visible = FColumns > 0 ? rows * FColumns : rows;
    // An item above the view becomes the first shown (the top of its column when there are
    // columns). An item below the view becomes the last row, or lands in the last visible column.
    // For example, one column of 6 rows, top 0, index 10 gives top 5.
    if (index < FTopIndex)
        SetTopIndex(FColumns > 0 ? index - index % rows : index);
    else if (index >= FTopIndex + visible)
        SetTopIndex(FColumns > 0 ? index - index % rows - (FColumns - 1) * rows : index - rows + 1);
}

void TListBox::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_VSCROLL: {
        const int rows = RowsPerColumn();
        SetTopIndex(TOwnScrollBars::Scrolled(message.WParam, FTopIndex, rows, FItems->Count() - rows));
        return;
    }
    case WM_HSCROLL: {
        const int rows = RowsPerColumn();
        const int columns = (FItems->Count() + rows - 1) / rows;
        // Sideways scrolling works in whole columns, then is turned back into an item index by
        // multiplying by rows.
        SetTopIndex(rows * TOwnScrollBars::Scrolled(message.WParam, FTopIndex / rows, FColumns, columns - FColumns));
        return;
    }
    case WM_MOUSEWHEEL:
        // In a multi-column list each wheel notch moves one column, whatever the size of the
        // delta.
        if (FColumns > 0) {
            const int delta = std::int16_t((message.WParam >> 16) & 0xFFFF);
            Perform(WM_HSCROLL, delta > 0 ? SB_LINEUP : SB_LINEDOWN);
            message.Result = 1;
        } else {
            TOwnScrollBars::WheelToLines(*this, message);
        }
        return;
    // A resize changes rows and bars; the break passes the message on to the base class.
    case WM_SIZE: UpdateScrollBars(); break;
    case WM_GETDLGCODE: message.Result = DLGC_WANTARROWS; return;
    default: break;
    }
    TCustomControl::WndProc(message);
}

// The position is relative to FTopIndex, so items above the top get negative coordinates.
TRect TListBox::ItemRect(int index) const
{
    const int pos = index - FTopIndex;
    if (FColumns > 0) {
        const int rows = RowsPerColumn();
        const int columnWidth = ClientWidth() / FColumns;
        const int column = pos / rows;
        const int row = pos % rows;
        return Bounds(column * columnWidth, row * FItemHeight, columnWidth, FItemHeight);
    }
    return Bounds(0, pos * FItemHeight, ClientWidth(), FItemHeight);
}

int TListBox::ItemAtPos(TPoint point, bool existing) const
{
    const int count = FItems->Count();
    // Points outside the client area, or past the last item, give -1 when existing is true and
    // Count otherwise. For example, 16-pixel items, top 3 and y 40 give item 5.
    if (point.x < 0 || point.y < 0 || point.x >= ClientWidth() || point.y >= ClientHeight())
        return existing ? -1 : count;
    int index;
    if (FColumns > 0) {
        const int columnWidth = std::max(ClientWidth() / FColumns, 1);
        index = FTopIndex + (point.x / columnWidth) * RowsPerColumn() + point.y / FItemHeight;
    } else {
        index = FTopIndex + point.y / FItemHeight;
    }
    if (index < count)
        return index;
    return existing ? -1 : count;
}

void TListBox::SelectRange(int from, int to)
{
    std::fill(FSelected.begin(), FSelected.end(), false);
    // The selection becomes exactly the range between from and to, in either order, both ends
    // included.
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
        FSelected[size_t(i)] = true;
}

void TListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    const int index = ItemAtPos(Point(x, y), true);
    FPendingSingle = -1;
    if (button == mbLeft && index >= 0) {
        // Ctrl toggles one item and moves the anchor; Shift selects from the anchor to the item. A
        // plain click on an already selected item keeps the whole selection for a drag and only
        // marks it to be reduced on MouseUp.
        if (FMultiSelect && shift.Contains(ssCtrl)) {
            FSelected[size_t(index)] = !FSelected[size_t(index)];
            FAnchor = index;
        } else if (FMultiSelect && shift.Contains(ssShift) && FAnchor >= 0) {
            SelectRange(FAnchor, index);
        } else if (FMultiSelect && FSelected[size_t(index)]) {
            // Several selected items may be dragged together.
            FPendingSingle = index;
            FAnchor = index;
        } else {
            if (FMultiSelect)
                std::fill(FSelected.begin(), FSelected.end(), false);
            FSelected[size_t(index)] = true;
            FAnchor = index;
        }
        FItemIndex = index;
        // Without MultiSelect, every branch ends with the clicked item as the only selection.
        if (!FMultiSelect) {
            std::fill(FSelected.begin(), FSelected.end(), false);
            FSelected[size_t(index)] = true;
        }
        MakeVisible(index);
        Invalidate();
    }
    // The base handler runs after the selection and ItemIndex are updated.
    TCustomControl::MouseDown(button, shift, x, y);
}

void TListBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // The held selection is reduced to the clicked item only if no drag started and that index
    // still exists.
    if (button == mbLeft && FPendingSingle >= 0 && FPendingSingle < FItems->Count() && !TDragControl::Active()) {
        std::fill(FSelected.begin(), FSelected.end(), false);
        FSelected[size_t(FPendingSingle)] = true;
        Invalidate();
    }
    FPendingSingle = -1;
    TCustomControl::MouseUp(button, shift, x, y);
}

void TListBox::KeyDown(WORD& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    const int count = FItems->Count();
    if (count == 0)
        return;
    const int rows = RowsPerColumn();
    // With no selection, the moves count from item 0, and down selects item 0 itself.
    const int current = std::max(FItemIndex, 0);
    int index = -1;
    switch (key) {
    case 0x26: index = current - 1; break;                      // up
    case 0x28: index = FItemIndex < 0 ? 0 : current + 1; break; // down
    // In a multi-column list these keys move a whole column (rows items); otherwise they move one
    // item.
    case 0x25: index = FColumns > 0 ? current - rows : current - 1; break;
    case 0x27: index = FColumns > 0 ? current + rows : current + 1; break;
    case 0x21: index = current - rows; break; // page up
    case 0x22: index = current + rows; break; // page down
    case 0x24: index = 0; break;              // home
    case 0x23: index = count - 1; break;      // end
    default: return;
    }
    // The target is clamped to the list. For example, page down from 28 of 30 items with 6 rows
    // gives 29.
    index = std::clamp(index, 0, count - 1);
    // The key is consumed, so nothing after this handles it.
    key = 0;
    if (FMultiSelect && shift.Contains(ssShift)) {
        // Shift with no anchor starts the range at the current item.
        if (FAnchor < 0)
            FAnchor = current;
        SelectRange(FAnchor, index);
    } else {
        std::fill(FSelected.begin(), FSelected.end(), false);
        FSelected[size_t(index)] = true;
        FAnchor = index;
    }
    FItemIndex = index;
    MakeVisible(index);
    Invalidate();
    // Click fires after every handled key, even when the index stays the same at either end of the
    // list.
    Click();
}

void TListBox::Paint()
{
    TCanvas& canvas = *Canvas();
    canvas.FillRect(ClientRect());
    // A single column draws one extra slot for a partly visible row; columns draw exactly rows
    // times columns.
    const int visibleSlots = FColumns > 0 ? RowsPerColumn() * FColumns : RowsPerColumn() + 1;
    for (int i = FTopIndex; i < FItems->Count() && i < FTopIndex + visibleSlots; ++i) {
        const TRect rect = ItemRect(i);
        TOwnerDrawState state;
        if (FSelected[size_t(i)])
            state.Include(odSelected);
        if (i == FItemIndex && Focused())
            state.Include(odFocused);
        if (!Enabled())
            state.Include(odDisabled);
        canvas.Font()->Assign(Font());
        canvas.Brush()->SetStyle(bsSolid);
        // The brush and font are set up before any owner drawing, so the handler gets the
        // selection colors on the canvas.
        canvas.Brush()->SetColor(state.Contains(odSelected) ? clHighlight : Color());
        if (state.Contains(odSelected))
            canvas.Font()->SetColor(clHighlightText);
        // Owner drawing is used only for a style other than lbStandard with OnDrawItem assigned;
        // otherwise the item is filled and its text drawn.
        if (FStyle != lbStandard && FOnDrawItem.Assigned()) {
            FOnDrawItem(this, i, rect, state);
            continue;
        }
        canvas.FillRect(rect);
        canvas.TextOut(rect.left + 2, rect.top, FItems->Strings(i));
    }
}

// ---------------------------------------------------------------------------------

KEM_CLASS_IMPL(TComboBox)
{
    p.Integer("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount).Default(8);
    p.Strings("Items", &TComboBox::Items);
    p.Enum("Style", &TComboBox::Style, &TComboBox::SetStyle).Default(csDropDown);
    p.Boolean("TabStop", &TComboBox::TabStop, &TComboBox::SetTabStop).Default(true);
    p.String("Text", &TComboBox::Text, &TComboBox::SetText).Default("");
    p.Event("OnChange", &TComboBox::FOnChange);
}

TComboBox::TComboBox(TComponent* owner) : TCustomControl(owner), FItems(std::make_unique<TStringList>())
{
    SetControlStyle(ControlStyle() - TControlStyle{csSetCaption});
    FItems->SetOnChange([this](TStrings&) {
        // A change to Items only drops an index that is now out of range; the shown text is left
        // as it is.
        if (FItemIndex >= FItems->Count())
            FItemIndex = -1;
    });
    SetTabStop(true);
    SetBorderStyle(bsSingle);
    SetBounds(0, 0, 145, 21);
}

TComboBox::~TComboBox() { FItems->SetOnChange(nullptr); }

void TComboBox::SetItemIndex(int value)
{
    CheckIndex(value, FItems->Count());
    FItemIndex = value;
    // FSettingIndex makes TextChanged ignore this text change, so no index lookup and no OnChange
    // come from it.
    FSettingIndex = true;
    SetText(value >= 0 ? FItems->Strings(value) : QString());
    FSettingIndex = false;
}

void TComboBox::Choose(int index)
{
    // Out-of-range indexes, including -1 from a dismissed list, and the current index are ignored,
    // so OnChange fires only on a real change.
    if (index < 0 || index >= FItems->Count() || index == FItemIndex)
        return;
    SetItemIndex(index);
    FOnChange(this);
}

void TComboBox::TextChanged()
{
    // A selection made by code is no change of the user's.
    if (FSettingIndex)
        return;
    // Only an item equal to the whole text counts; with none, index is -1.
    const int index = FItems->IndexOf(Text());
    // A list-only box puts back the current item's text, or empty, when the text is not an item.
    // Empty text and text set while loading are accepted.
    if (FStyle == csDropDownList && index < 0 && !Text().isEmpty() && !ComponentState().Contains(csLoading)) {
        // A list-only box shows nothing but items.
        FSettingIndex = true;
        SetText(FItemIndex >= 0 ? FItems->Strings(FItemIndex) : QString());
        FSettingIndex = false;
        return;
    }
    FItemIndex = index;
    if (!ComponentState().Contains(csLoading))
        FOnChange(this);
}

TComboBox::TDropDownHandler TComboBox::SetDropDownHandler(TDropDownHandler handler)
{
    // The old handler is returned so a caller can put it back; an empty handler brings back the
    // built-in list.
    TDropDownHandler old = std::move(DropDownHandler());
    DropDownHandler() = std::move(handler);
    return old;
}

void TComboBox::DropDown()
{
    if (FItems->Count() == 0)
        return;
    // The handle is taken before the list runs; FromHandle finding nothing afterward means the box
    // was destroyed, so the result is not applied.
    const TMessageHandle self = MessageHandle();
    const int chosen = DropDownHandler() ? DropDownHandler()(*this) : ShowDropDownList(*this);
    // The list runs its own loop: the box may be gone when it returns.
    if (TMessageTarget::FromHandle(self))
        Choose(chosen);
}

void TComboBox::KeyDown(WORD& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    // The key is cleared once the list opens, so it is not handled again.
    if (key == KeyF4 || (key == KeyDownArrow && shift.Contains(ssAlt))) {
        key = 0;
        DropDown();
    }
}

void TComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    // A list-only box opens anywhere, one with an edit part on its button.
    if (button == mbLeft && (FStyle == csDropDownList || x >= ClientWidth() - DropDownButtonWidth))
        DropDown();
}

void TComboBox::KeyPress(QChar& key)
{
    TCustomControl::KeyPress(key);
    if (key.isNull())
        return;
    if (FStyle == csDropDownList) {
        // Typing picks the next item that starts with the key.
        const int count = FItems->Count();
        for (int step = 1; step <= count; ++step) {
            // The search wraps around, starting after the current item. For example, with "Apple",
            // "Banana", "Avocado", index 0 and key 'a', it finds Avocado. With index -1 it starts
            // at item 0, and with no items the loop does not run.
            const int i = (std::max(FItemIndex, -1) + step) % count;
            if (FItems->Strings(i).startsWith(key, Qt::CaseInsensitive)) {
                Choose(i);
                return;
            }
        }
        return;
    }
    // The edit part has no caret: backspace drops the last character and printable characters are
    // appended. TextChanged then looks up the index and fires OnChange.
    if (key == QLatin1Char('\b'))
        SetText(Text().left(Text().size() - 1));
    else if (key.isPrint())
        SetText(Text() + key);
}

void TComboBox::Paint()
{
    TCanvas& canvas = *Canvas();
    const TRect client = ClientRect();
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(client);
    // The drop-down button at the right, with its arrow.
    TRect button = Rect(client.right - DropDownButtonWidth, client.top, client.right, client.bottom);
    canvas.Brush()->SetColor(clBtnFace);
    canvas.FillRect(button);
    Frame3D(canvas, button, clBtnHighlight, cl3DDkShadow, 1);
    const int cx = (button.left + button.right) / 2;
    const int cy = (client.top + client.bottom) / 2;
    canvas.Brush()->SetColor(Enabled() ? clWindowText : clGrayText);
    canvas.Pen()->SetColor(canvas.Brush()->Color());
    // A small downward triangle, 8 pixels wide, centered in the button.
    canvas.Polygon({Point(cx - 4, cy - 2), Point(cx + 4, cy - 2), Point(cx, cy + 2)});
    canvas.Brush()->SetStyle(bsClear);
    // The text is drawn from 2,1 and clipped to the area left of the button.
    canvas.TextRect(Rect(client.left, client.top, button.left, client.bottom), 2, 1, Text());
}
