// The standard controls: labels, edits, memos, buttons, check boxes, lists and group boxes.
#pragma once

#include "platform/app/ModalResult.h"
#include "platform/controls/Controls.h"
#include "platform/rtl/StringList.h"

#include <functional>
#include <memory>

class TOwnScrollBars;

// A caption painted on the parent's surface; transparent unless told otherwise. With
// AutoSize it takes the size of its caption (a right-justified one keeps its right
// edge).
class TLabel : public TGraphicControl {
    KEM_CLASS(TLabel, TGraphicControl)
public:
    explicit TLabel(TComponent* owner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    // The label takes the size of its caption.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool Transparent() const { return !ControlStyle().Contains(csOpaque); }
    void SetTransparent(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);

    // The size follows the caption also after reading and after font changes.
    void Loaded() override;
    void WndProc(TMessage& message) override;

protected:
    void Paint() override;
    void TextChanged() override;

private:
    void AdjustBounds();

    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    bool FWordWrap = false;
};

// A push button. Clicking sets the modal result of its form when ModalResult is
// set. Default and Cancel are kept for the form's designer and streaming.
class TButton : public TCustomControl {
    KEM_CLASS(TButton, TCustomControl)
public:
    explicit TButton(TComponent* owner);

    bool Default() const { return FDefault; }
    void SetDefault(bool value) { FDefault = value; }
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value) { FCancel = value; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }

    void Click() override;

protected:
    void Paint() override;

private:
    bool FDefault = false;
    bool FCancel = false;
    TModalResult FModalResult = mrNone;
};

// A check box or radio button: clicking toggles (a radio button only checks and
// unchecks its siblings); setting Checked from code fires OnClick as a click does.
class TButtonControl : public TCustomControl {
    KEM_CLASS(TButtonControl, TCustomControl)
public:
    explicit TButtonControl(TComponent* owner);

    bool Checked() const { return FChecked; }
    virtual void SetChecked(bool value);

protected:
    void Paint() override;
    void PaintMark(const TRect& box);
    virtual bool Round() const { return false; }
    bool FChecked = false;
};

class TCheckBox : public TButtonControl {
    KEM_CLASS(TCheckBox, TButtonControl)
public:
    explicit TCheckBox(TComponent* owner);
    void Click() override;
};

class TRadioButton : public TButtonControl {
    KEM_CLASS(TRadioButton, TButtonControl)
public:
    explicit TRadioButton(TComponent* owner);
    void SetChecked(bool value) override;
    void Click() override;

protected:
    bool Round() const override { return true; }
};

// A framed, captioned container.
class TGroupBox : public TCustomControl {
    KEM_CLASS(TGroupBox, TCustomControl)
public:
    explicit TGroupBox(TComponent* owner);

protected:
    void AdjustClientRect(TRect& rect) const override;
    void Paint() override;
};

// A group box holding one radio button per item; ItemIndex is the checked one (-1
// none).
class TRadioGroup : public TGroupBox {
    KEM_CLASS(TRadioGroup, TGroupBox)
public:
    explicit TRadioGroup(TComponent* owner);
    ~TRadioGroup() override;

    TStrings* Items() const { return FItems.get(); }
    int ItemIndex() const { return FItemIndex; }
    // Raises EListError "List index out of bounds (i)" outside -1..Count-1.
    void SetItemIndex(int value);
    int Columns() const { return FColumns; }
    void SetColumns(int value);
    TRadioButton* Buttons(int index) const;

    void Loaded() override;

private:
    void UpdateButtons();
    void ArrangeButtons();

    std::unique_ptr<TStringList> FItems;
    std::vector<TRadioButton*> FButtons;
    int FItemIndex = -1;
    int FColumns = 1;
    bool FUpdating = false;
};

// A single-line text editor; keys typed while it has the focus edit the text.
class TCustomEdit : public TCustomControl {
    KEM_CLASS(TCustomEdit, TCustomControl)
public:
    explicit TCustomEdit(TComponent* owner);

    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value) { FMaxLength = std::max(value, 0); }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }
    int SelStart() const { return FSelStart; }
    void SetSelStart(int value);
    void SelectAll();
    QString SelText() const;

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent e) { FOnChange = std::move(e); }

    void KeyPress(QChar& key) override;
    void KeyDown(WORD& key, TShiftState shift) override;

protected:
    void Paint() override;
    void TextChanged() override;
    // Whether the edit may take the text a key would make (edit masks refuse).
    virtual bool AcceptText(const QString&) const { return true; }
    void Replace(const QString& text);
    TNotifyEvent FOnChange;

private:
    int FMaxLength = 0;
    bool FReadOnly = false;
    bool FModified = false;
    int FSelStart = 0;
    int FSelLength = 0;
};

class TEdit : public TCustomEdit {
    KEM_CLASS(TEdit, TCustomEdit)
public:
    explicit TEdit(TComponent* owner);
};

// An edit whose text follows an edit mask ("!99/99/00;1;_"): EditText is the text
// with literals and blanks, Text the value as the mask says to keep it.
class TMaskEdit : public TCustomEdit {
    KEM_CLASS(TMaskEdit, TCustomEdit)
public:
    explicit TMaskEdit(TComponent* owner);

    const QString& EditMask() const { return FEditMask; }
    void SetEditMask(const QString& value);
    // The formatted text as shown.
    QString EditText() const;

private:
    QString FEditMask;
};

// A multi-line editor: the text is Lines joined by line breaks. With WordWrap the
// lines are broken at blanks to fit the width. The shown lines scroll with the
// scroll bars that ScrollBars asks for (always shown; no horizontal bar while the
// lines wrap).
class TMemo : public TCustomEdit {
    KEM_CLASS(TMemo, TCustomEdit)
public:
    explicit TMemo(TComponent* owner);
    ~TMemo() override;

    TStrings* Lines() const { return FLines.get(); }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    // The lines as shown (wrapped) and the first one in view.
    QStringList ShownLines();
    int TopLine() const { return FTopLine; }
    void SetTopLine(int value);

    TRect ClientRect() const override;
    void KeyPress(QChar& key) override;
    // Keeps Enter and Tab for itself; scrolls.
    void WndProc(TMessage& message) override;

protected:
    void Paint() override;
    void TextChanged() override;
    void CreateWidgetParts(QWidget* widget) override;

private:
    bool HorizontalBar() const;
    bool VerticalBar() const;
    int LineHeight();
    int LinesInView();
    int LongestLine();
    void UpdateScrollBars();

    std::unique_ptr<TStringList> FLines;
    bool FWordWrap = true;
    bool FSyncing = false;
    TScrollStyle FScrollBars = ssNone;
    int FTopLine = 0;
    int FLeftPixel = 0;
    std::unique_ptr<TOwnScrollBars> FBars;
};

KEM_ENUM(TListBoxStyle, lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable)
KEM_ENUM(TOwnerDrawStateItem, odSelected, odGrayed, odDisabled, odChecked, odFocused)
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;
// Sender, Index, Rect, State.
using TDrawItemEvent = TEvent<TWinControl*, int, TRect, TOwnerDrawState>;

// A list of items, one or more of them selected, in one or more columns. Owner-drawn
// items are painted by OnDrawItem on the canvas.
class TListBox : public TCustomControl {
    KEM_CLASS(TListBox, TCustomControl)
public:
    explicit TListBox(TComponent* owner);
    ~TListBox() override;

    TStrings* Items() const { return FItems.get(); }
    int ItemIndex() const { return FItemIndex; }
    // Raises EListError "List index out of bounds (i)" outside -1..Count-1.
    void SetItemIndex(int value);
    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle value);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool value);
    int SelCount() const;
    bool Selected(int index) const;
    void SetSelected(int index, bool value);
    int Columns() const { return FColumns; }
    void SetColumns(int value);
    bool IntegralHeight() const { return FIntegralHeight; }
    void SetIntegralHeight(bool value);
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int value);
    // The item at a client point; -1 (or, when !existing, Count) below the last.
    int ItemAtPos(TPoint point, bool existing) const;
    TRect ItemRect(int index) const;
    // Scrolls so that the item is wholly in view.
    void MakeVisible(int index);

    const TDrawItemEvent& OnDrawItem() const { return FOnDrawItem; }
    void SetOnDrawItem(TDrawItemEvent e) { FOnDrawItem = std::move(e); }

    // Without the scroll bar: a vertical one when the items do not fit, a
    // horizontal one for columns that do not fit.
    TRect ClientRect() const override;
    void SetBounds(int left, int top, int width, int height) override;
    // A click selects; with MultiSelect Ctrl toggles, Shift selects the range from
    // the last clicked item, and a click on a selected item keeps the selection for
    // a drag until the button is released without dragging.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    // Arrows, Page Up/Down, Home and End move the current item and click.
    void KeyDown(WORD& key, TShiftState shift) override;
    void WndProc(TMessage& message) override;

protected:
    void Paint() override;
    void CreateWidgetParts(QWidget* widget) override;

private:
    int RowsPerColumn() const;
    int RowsIn(int height) const;
    bool VerticalBarShown() const;
    bool HorizontalBarShown() const;
    void UpdateScrollBars();
    void SelectRange(int from, int to);
    void ItemsChanged();

    std::unique_ptr<TStringList> FItems;
    std::vector<bool> FSelected;
    int FItemIndex = -1;
    TListBoxStyle FStyle = lbStandard;
    int FItemHeight = 16;
    bool FMultiSelect = false;
    int FColumns = 0;
    bool FIntegralHeight = false;
    int FTopIndex = 0;
    int FAnchor = -1;
    // The item a click on a selected item reduces the selection to on release.
    int FPendingSingle = -1;
    std::unique_ptr<TOwnScrollBars> FBars;
    TDrawItemEvent FOnDrawItem;
};

KEM_ENUM(TComboBoxStyle, csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable)

// A drop-down list with an edit part (csDropDown) or choosing from the list only
// (csDropDownList, where Text is always an item's text or empty).
class TComboBox : public TCustomControl {
    KEM_CLASS(TComboBox, TCustomControl)
public:
    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;

    TStrings* Items() const { return FItems.get(); }
    int ItemIndex() const { return FItemIndex; }
    // Raises EListError "List index out of bounds (i)" outside -1..Count-1.
    void SetItemIndex(int value);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle value) { FStyle = value; }
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int value) { FDropDownCount = value; }

    // Fires when the user changes the text or picks an item; not for changes by code.
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent e) { FOnChange = std::move(e); }

    // Opens the list below the box; the item the user picks becomes the selection.
    void DropDown();
    // Chooses the item the drop-down list answers (-1: none). The built-in chooser
    // shows a real list; tests install their own. Empty restores the built-in one;
    // the one replaced is answered.
    using TDropDownHandler = std::function<int(TComboBox& box)>;
    static TDropDownHandler SetDropDownHandler(TDropDownHandler handler);

    void KeyPress(QChar& key) override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

protected:
    void Paint() override;
    void TextChanged() override;

private:
    // A choice of the user: selects the item and fires OnChange when it differs; -1 (no
    // choice) changes nothing.
    void Choose(int index);

    std::unique_ptr<TStringList> FItems;
    int FItemIndex = -1;
    TComboBoxStyle FStyle = csDropDown;
    int FDropDownCount = 8;
    bool FSettingIndex = false;
    TNotifyEvent FOnChange;
};
