/*
 * Drives forms and controls through real Qt key, mouse, tooltip and cursor events and checks what
 * the platform layer makes of them: dialog keys, tab order, key preview, hints, cursors and
 * design-time mouse routing, then the printer setup and print dialogs. The fixture pins the screen
 * at 96 pixels per inch and builds a 300 by 200 form that owns every added control, so destroying
 * the form in TearDown frees them all. Modal runs are steered either by swapping the modal handler
 * for a callback, or by a zero-delay timer that acts on the active modal dialog once its event
 * loop is running. The printer tests swap in a fake backend with two printers and remove it again
 * after each test.
 */
#include "platform/app/Screen.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Streaming.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"

#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh form, and the pixel density is pinned for the test's whole run.
struct TKeyboardFixture : ::testing::Test {
    void SetUp() override
    {
        // A fixed density keeps the pixel sizes the tests check from depending on the machine's
        // screen.
        Screen->SetPixelsPerInch(96);
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 200);
    }
    void TearDown() override
    {
        DestroyObject(Form);
        // Setting it back to 0 keeps the pinned value from reaching tests outside this fixture.
        Screen->SetPixelsPerInch(0);
    }
    // Creates a 60 by 22 control at (left, top) owned by the form, placed on the given parent or,
    // when none is given, on the form itself.
    template <class T>
    T* Add(int left, int top, TWinControl* parent = nullptr)
    {
        auto* c = new T(Form);
        c->SetParent(parent ? parent : Form);
        c->SetBounds(left, top, 60, 22);
        return c;
    }
    static QWidget* FocusWidget(TWinControl* c) { return c->Widget(); }
    TForm* Form = nullptr;
};

using TDialogKeyTest = TKeyboardFixture;

// Each key is pressed from inside the modal handler, so ShowModal returns whatever modal result
// the key's button set.
TEST_F(TDialogKeyTest, EnterClicksDefaultAndEscapeCancelInAModalForm)
{
    auto* edit = Add<TEdit>(10, 10);
    auto* panel = Add<TPanel>(10, 100);
    auto* ok = Add<TButton>(100, 10);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto* cancel = Add<TButton>(5, 5, panel);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    auto* other = Add<TButton>(100, 40);
    other->SetModalResult(mrRetry);
    struct TCase {
        Qt::Key key;
        TButton* focused;
        TModalResult expected;
    };
    for (const TCase& c : {TCase{Qt::Key_Return, nullptr, mrOk}, TCase{Qt::Key_Enter, nullptr, mrOk},
             TCase{Qt::Key_Escape, nullptr, mrCancel}, TCase{Qt::Key_Return, other, mrRetry}}) {
        // The replacement handler runs in place of the modal loop: it focuses the edit, or the
        // case's button, and types the key there.
        TModalHandler old = SetModalHandler([&](TCustomForm&) {
            // Escape from the edit must reach the cancel button even though it sits inside the
            // panel; Return with the other button focused gives that button's mrRetry, not the
            // default button's mrOk.
            TWinControl* target = c.focused ? static_cast<TWinControl*>(c.focused) : edit;
            target->SetFocus();
            QTest::keyClick(target->Widget(), c.key);
        });
        EXPECT_EQ(Form->ShowModal(), c.expected) << int(c.key);
        // Restored every round, so each case installs its own handler over the original.
        SetModalHandler(old);
    }
    // A memo keeps Enter; without a Default button Enter does nothing.
    auto* memo = Add<TMemo>(10, 60);
    // A plain Show with no modal loop, so the key's effect can only be seen in the form's
    // ModalResult.
    Form->Show();
    memo->SetFocus();
    // Cleared first, so the check sees only what this one key press sets.
    Form->SetModalResult(mrNone);
    QTest::keyClick(memo->Widget(), Qt::Key_Return);
    EXPECT_EQ(Form->ModalResult(), mrNone);
    // The memo took Enter as a line break and stored it as CR LF.
    EXPECT_TRUE(memo->Text().contains(QStringLiteral("\r\n")));
    // With no Default button left, Enter in the edit must leave the result untouched.
    ok->SetDefault(false);
    edit->SetFocus();
    QTest::keyClick(edit->Widget(), Qt::Key_Return);
    EXPECT_EQ(Form->ModalResult(), mrNone);
}

// Four Tabs start from first and record which control takes focus each time; Shift+Tab then walks
// the order backwards.
TEST_F(TDialogKeyTest, TabAndShiftTabCycleThroughTheTabOrder)
{
    auto* first = Add<TEdit>(10, 10);
    auto* panel = Add<TPanel>(10, 40);
    auto* inner = Add<TEdit>(5, 5, panel);
    auto* last = Add<TButton>(10, 150);
    auto* hidden = Add<TEdit>(100, 10);
    hidden->SetVisible(false);
    auto* noStop = Add<TEdit>(100, 40);
    noStop->SetTabStop(false);
    // Moving last to place 0 pushes the others one place up. Tab from first therefore goes to the
    // panel and on into inner, then skips hidden and noStop and wraps to last, then goes back to
    // first.
    last->SetTabOrder(0); // last, first, panel (inner), hidden, noStop
    Form->Show();
    first->SetFocus();
    std::vector<TWinControl*> seen;
    for (int i = 0; i < 4; ++i) {
        // Only these three can hold focus, so exactly one of them should be focused before each
        // Tab.
        TWinControl* focused = nullptr;
        for (TWinControl* c :
            {static_cast<TWinControl*>(first), static_cast<TWinControl*>(inner), static_cast<TWinControl*>(last)})
            if (c->Focused())
                focused = c;
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused->Widget(), Qt::Key_Tab);
        for (TWinControl* c :
            {static_cast<TWinControl*>(first), static_cast<TWinControl*>(inner), static_cast<TWinControl*>(last)})
            if (c->Focused())
                seen.push_back(c);
    }
    EXPECT_EQ(seen, (std::vector<TWinControl*>{inner, last, first, inner}));
    // Shift+Tab from inner goes back to first; from first it wraps around to last.
    QTest::keyClick(inner->Widget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(first->Focused());
    QTest::keyClick(first->Widget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(last->Focused());
    // With no starting control, the search begins at the front of the order, which is last,
    // whichever third argument is given.
    EXPECT_EQ(Form->FindNextControl(nullptr, true, true), last);
    EXPECT_EQ(Form->FindNextControl(nullptr, true, false), last);
    // With the third argument false, the control after first is the panel itself, while Tab above
    // went on into inner.
    EXPECT_EQ(Form->FindNextControl(first, true, false), panel);
}

// Stored tab orders are places among all siblings, whatever order they are read in;
// the writer's own text reads back the same.
TEST_F(TDialogKeyTest, StoredTabOrderSurvivesSaveAndReload)
{
    // Registration lets ReadComponentText create TEdit and TPanel from the class names in the
    // text.
    RegisterClasses({&TEdit::StaticClass(), &TPanel::StaticClass()});
    auto* a = Add<TEdit>(10, 10);
    auto* b = Add<TEdit>(10, 40);
    auto* panel = Add<TPanel>(10, 70);
    auto* inner1 = Add<TEdit>(5, 5, panel);
    auto* inner2 = Add<TEdit>(5, 35, panel);
    a->SetName(QStringLiteral("A"));
    b->SetName(QStringLiteral("B"));
    panel->SetName(QStringLiteral("P"));
    inner1->SetName(QStringLiteral("I1"));
    inner2->SetName(QStringLiteral("I2"));
    // Trace on the form: A 0, B 1, P 2 becomes P 0, A 1, B 2, then B takes 1, giving P 0, B 1, A
    // 2. On the panel, I2 taking 0 moves I1 to 1.
    panel->SetTabOrder(0);
    b->SetTabOrder(1);
    inner2->SetTabOrder(0); // stored as A 2, B 1, P 0; I1 1, I2 0
    const QString text = WriteComponentText(Form);
    // The copy has no owner and is destroyed at the end of the test.
    auto* copy = new TForm(nullptr);
    ReadComponentText(text, copy);
    // Looks a control up by name in the copy; the name must exist there, since the result is cast
    // and used without a check.
    auto order = [copy](const char* name) {
        return static_cast<TWinControl*>(copy->FindComponent(QLatin1String(name)))->TabOrder();
    };
    EXPECT_EQ(order("A"), 2);
    EXPECT_EQ(order("B"), 1);
    EXPECT_EQ(order("P"), 0);
    EXPECT_EQ(order("I1"), 1);
    EXPECT_EQ(order("I2"), 0);
    // Writing the copy must give back the very same text, so reading and writing keep the order.
    EXPECT_EQ(WriteComponentText(copy).toStdString(), text.toStdString());
    // Pasted into a parent that is not being read, a control takes its place at once.
    ComponentsFromText(QStringLiteral("object C: TEdit\n  TabOrder = 0\nend\n"), copy, copy);
    // C takes place 0 under the copy at once, so P moves from 0 to 1.
    EXPECT_EQ(order("C"), 0);
    EXPECT_EQ(order("P"), 1);
    DestroyObject(copy);
}

// Logs each key handler that runs, to show the order in which the form and the edit see keys once
// key preview is on.
TEST_F(TDialogKeyTest, KeyPreviewLetsTheFormTakeKeysFirst)
{
    auto* edit = Add<TEdit>(10, 10);
    std::vector<QString> log;
    // The form logs the key code and whether Ctrl is held; clearing X to 0 keeps the edit from
    // seeing that key at all.
    Form->SetOnKeyDown(TKeyEvent([&](TObject*, WORD& key, TShiftState shift) {
        log.push_back(
            QStringLiteral("form %1%2").arg(key).arg(shift.Contains(ssCtrl) ? QStringLiteral(" ctrl") : QString()));
        if (key == 'X')
            key = 0;
    }));
    edit->SetOnKeyDown(
        TKeyEvent([&](TObject*, WORD& key, TShiftState) { log.push_back(QStringLiteral("edit %1").arg(key)); }));
    Form->Show();
    edit->SetFocus();
    // Before key preview only the edit logs, giving the first "edit 65".
    QTest::keyClick(edit->Widget(), Qt::Key_A);
    Form->SetKeyPreview(true);
    // Ctrl+A logs the Ctrl key (17) for the form and then the edit, then A (65) with Ctrl for the
    // form and then the edit. X reaches only the form, which clears it.
    QTest::keyClick(edit->Widget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit->Widget(), Qt::Key_X);
    // The Ctrl key itself comes first.
    EXPECT_EQ(log,
        (std::vector<QString>{QStringLiteral("edit 65"), QStringLiteral("form 17 ctrl"), QStringLiteral("edit 17"),
            QStringLiteral("form 65 ctrl"), QStringLiteral("edit 65"), QStringLiteral("form 88")}));
}

using THintTest = TKeyboardFixture;

// Only the part of a hint before the bar is shown, and only once ShowHint is set on the control or
// on a parent.
TEST_F(THintTest, ShortHintShownAsToolTipWhenShowHint)
{
    auto* button = Add<TButton>(10, 10);
    button->SetHint(QStringLiteral("Save Report|Saves the page file"));
    auto* speed = new TSpeedButton(Form);
    speed->SetParent(Form);
    speed->SetBounds(100, 10, 23, 22);
    speed->SetHint(QStringLiteral("Undo last label drop"));
    Form->Show();
    // Hides any open tooltip, sends a tooltip help event at the point, and returns the text only
    // when the event was taken, so an unshown hint reads as empty.
    auto tip = [](QWidget* w, QPoint at) {
        QToolTip::hideText();
        QHelpEvent event(QEvent::ToolTip, at, w->mapToGlobal(at));
        QCoreApplication::sendEvent(w, &event);
        return event.isAccepted() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tip(button->Widget(), QPoint(5, 5)), QString());
    button->SetShowHint(true);
    EXPECT_EQ(tip(button->Widget(), QPoint(5, 5)), QStringLiteral("Save Report"));
    // A non-windowed control's hint comes from its parent's widget; ShowHint of a parent counts.
    EXPECT_EQ(tip(Form->Widget(), QPoint(105, 15)), QString());
    Form->SetShowHint(true);
    EXPECT_EQ(tip(Form->Widget(), QPoint(105, 15)), QStringLiteral("Undo last label drop"));
    QToolTip::hideText();
}

// Control cursors show on the Qt widget at once, even when changed after Show.
TEST_F(THintTest, CursorReachesTheWidget)
{
    auto* button = Add<TButton>(10, 10);
    auto* speed = new TSpeedButton(Form);
    speed->SetParent(Form);
    speed->SetBounds(100, 10, 23, 22);
    speed->SetCursor(crHandPoint);
    button->SetCursor(crSizeWE);
    Form->Show();
    // crSizeWE shows as Qt's horizontal size cursor.
    EXPECT_EQ(button->Widget()->cursor().shape(), Qt::SizeHorCursor);
    button->SetCursor(crIBeam);
    EXPECT_EQ(button->Widget()->cursor().shape(), Qt::IBeamCursor);
    // The speed button has no widget of its own, so the form's widget takes its cursor while the
    // mouse is over the button and goes back to the arrow off it.
    QTest::mouseMove(Form->Widget(), QPoint(105, 15));
    EXPECT_EQ(Form->Widget()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(Form->Widget(), QPoint(250, 150));
    EXPECT_EQ(Form->Widget()->cursor().shape(), Qt::ArrowCursor);
}

// A control whose left half is its own at design time.
class THalfDesignPanel : public TPanel {
public:
    // Counts its own mouse presses and answers the design hit test by position.
    explicit THalfDesignPanel(TComponent* owner) : TPanel(owner) {}
    int Downs = 0;
    // At design time a result of 1 keeps the mouse for the control and 0 sends it to the design
    // mouse handler. The answer returns at once, without the base WndProc.
    void WndProc(TMessage& message) override
    {
        if (message.Msg == CM_DESIGNHITTEST) {
            // With the panel 100 wide the split is at 50: x 20 gives 1, x 70 gives 0.
            message.Result = LParamX(message.LParam) < Width() / 2 ? 1 : 0;
            return;
        }
        TPanel::WndProc(message);
    }
    // Counts the presses that reach the control, so the test can tell them from those sent to the
    // designer.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override
    {
        ++Downs;
        TPanel::MouseDown(button, shift, x, y);
    }
};

TEST_F(THintTest, DesignHitTestDecidesWhereDesignTimeMouseGoes)
{
    auto* panel = new THalfDesignPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(0, 0, 100, 50);
    std::vector<int> designed;
    int designedDoubleClicks = 0;
    // The handler checks that every message is for the panel, records the x of each left press and
    // counts double clicks.
    TDesignMouseHandler old = SetDesignMouseHandler([&](TControl& c, TMessage& m) {
        EXPECT_EQ(&c, panel);
        if (m.Msg == WM_LBUTTONDOWN)
            designed.push_back(LParamX(m.LParam));
        designedDoubleClicks += m.Msg == WM_LBUTTONDBLCLK;
    });
    Form->Show();
    QTest::mouseClick(panel->Widget(), Qt::LeftButton, {}, QPoint(70, 10));
    EXPECT_EQ(panel->Downs, 1); // not designing: always the control's
    panel->SetDesigning(true);
    // x 20 stays with the panel (Downs goes to 2); x 70 goes to the handler, which records 70.
    QTest::mouseClick(panel->Widget(), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseClick(panel->Widget(), Qt::LeftButton, {}, QPoint(70, 10));
    EXPECT_EQ(panel->Downs, 2);
    EXPECT_EQ(designed, std::vector<int>{70});
    // A double click sent by code takes the same way (the designer opens its editor).
    SendMessage(panel->Handle(), WM_LBUTTONDBLCLK, 0, MakeLParam(80, 5));
    // x 80 is in the right half, so the double click goes to the handler and Downs stays at 2.
    EXPECT_EQ(designedDoubleClicks, 1);
    EXPECT_EQ(panel->Downs, 2);
    // Restoring the handler and clearing designing keeps both from reaching later tests.
    SetDesignMouseHandler(old);
    panel->SetDesigning(false);
}

} // namespace

#include "platform/controls/CommonDialogs.h"
#include "platform/printers/DeviceMode.h"
#include "platform/printers/FakePrinterBackend.h"
#include "platform/printers/Printers.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QSpinBox>
#include <QTimer>

namespace {

// Two fake printers with "Office" as the default; the global Printer uses only this backend during
// the test.
struct TPrinterSetupTest : ::testing::Test {
    void SetUp() override
    {
        auto fake = std::make_shared<TFakePrinterBackend>();
        fake->AddPrinter(TFakePrinter::Standard(QStringLiteral("Office")));
        fake->AddPrinter(TFakePrinter::Standard(QStringLiteral("Label")));
        fake->SetDefault(QStringLiteral("Office"));
        Printer().SetBackends({fake});
    }
    void TearDown() override { Printer().SetBackends({}); }
    // Returns a copy of the current device mode; GetPrinter must give a non-null mode here.
    static TDeviceMode Mode()
    {
        QString device, driver, port;
        TDeviceMode* mode = nullptr;
        Printer().GetPrinter(device, driver, port, mode);
        return *mode;
    }
};

TEST_F(TPrinterSetupTest, ChoiceChangesTheGlobalPrinter)
{
    // Printer index 1 is "Label", and true chooses landscape, which the width and height check
    // confirms.
    ApplyPrinterSetup({1, DMPAPER_LETTER, DMBIN_MANUAL, true});
    EXPECT_EQ(Printer().Printers()[Printer().PrinterIndex()], QStringLiteral("Label"));
    TDeviceMode mode = Mode();
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(mode.dmDefaultSource, DMBIN_MANUAL);
    EXPECT_EQ(Printer().Orientation(), poLandscape);
    EXPECT_GT(Printer().Metrics().PhysicalWidth, Printer().Metrics().PhysicalHeight);
    // 0 keeps paper and source.
    ApplyPrinterSetup({1, 0, 0, false});
    mode = Mode();
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(mode.dmDefaultSource, DMBIN_MANUAL);
    EXPECT_EQ(Printer().Orientation(), poPortrait);
    // Only two printers exist, so index 5 throws EPrinter.
    EXPECT_THROW(ApplyPrinterSetup({5, 0, 0, false}), EPrinter);
}

// The timer runs once Execute has entered the dialog's loop. It reads the paper and source lists
// after switching the printer, so the lists belong to the printer chosen there.
TEST_F(TPrinterSetupTest, BuiltInDialogListsPapersAndBinsOfTheChosenPrinter)
{
    QStringList papers;
    QStringList bins;
    // Zero delay makes the callback run from inside the modal loop, where activeModalWidget is the
    // setup dialog.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* printer = dialog->findChild<QComboBox*>(QStringLiteral("printer"));
        auto* paper = dialog->findChild<QComboBox*>(QStringLiteral("paper"));
        auto* source = dialog->findChild<QComboBox*>(QStringLiteral("source"));
        auto* orientation = dialog->findChild<QComboBox*>(QStringLiteral("orientation"));
        // The default printer "Office" starts on A4.
        EXPECT_EQ(paper->currentText(), QStringLiteral("A4"));
        printer->setCurrentIndex(1);
        for (int i = 0; i < paper->count(); ++i)
            papers << paper->itemText(i);
        for (int i = 0; i < source->count(); ++i)
            bins << source->itemText(i);
        paper->setCurrentIndex(paper->findText(QStringLiteral("Legal")));
        source->setCurrentIndex(source->findText(QStringLiteral("Manual Feed")));
        orientation->setCurrentIndex(1);
        dialog->accept();
    });
    TPrinterSetupDialog setup(nullptr);
    // Clearing the handler lets Execute show the built-in dialog; the old handler is put back
    // afterwards.
    TCommonDialog::THandler old = TCommonDialog::SetHandler({});
    EXPECT_TRUE(setup.Execute());
    TCommonDialog::SetHandler(old);
    EXPECT_EQ(papers,
        (QStringList{
            QStringLiteral("Letter"), QStringLiteral("A4"), QStringLiteral("Legal"), QStringLiteral("Envelope #10")}));
    EXPECT_EQ(bins, (QStringList{QStringLiteral("Upper Tray"), QStringLiteral("Manual Feed")}));
    // Accepting the dialog writes the printer, paper, bin and orientation chosen in it into the
    // global Printer.
    EXPECT_EQ(Printer().PrinterIndex(), 1);
    EXPECT_EQ(Mode().dmPaperSize, DMPAPER_LEGAL);
    EXPECT_EQ(Mode().dmDefaultSource, DMBIN_MANUAL);
    EXPECT_EQ(Printer().Orientation(), poLandscape);
}

} // namespace

namespace {

// The built-in print dialog has three spin boxes, in the order from, to and copies, and one combo
// box whose index matches the print range value.
TEST(TPrintDialogTest, BuiltInDialogAnswersWhatWasChosen)
{
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const QList<QSpinBox*> spins = dialog->findChildren<QSpinBox*>();
        ASSERT_EQ(spins.size(), 3);
        spins[0]->setValue(2); // from
        spins[1]->setValue(3); // to
        spins[2]->setValue(4); // copies
        // The index is the enum's value, so the combo's entries follow TPrintRange's order.
        dialog->findChild<QComboBox*>()->setCurrentIndex(int(prPageNums));
        dialog->accept();
    });
    TPrintDialog print(nullptr);
    print.SetMinPage(1);
    print.SetMaxPage(5);
    TCommonDialog::THandler old = TCommonDialog::SetHandler({});
    EXPECT_TRUE(print.Execute());
    TCommonDialog::SetHandler(old);
    EXPECT_EQ(print.PrintRange(), prPageNums);
    EXPECT_EQ(print.FromPage(), 2);
    EXPECT_EQ(print.ToPage(), 3);
    EXPECT_EQ(print.Copies(), 4);
}

} // namespace
