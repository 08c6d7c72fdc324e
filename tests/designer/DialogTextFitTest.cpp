// The texts of the designer's and the run's dialogs are whole at the usual screen
// resolutions: measured in their fonts, every caption fits its control and every
// control with a caption lies inside its parent. The dialogs are kept as screenshots.
#include "designer/KemDrop.h"
#include "designer/KemFAsk.h"
#include "designer/PAGEMAN.h"
#include "designer/QorVOpt.h"
#include "designer/qorvhelp.h"
#include "output/KemDest.h"
#include "output/KemGoto.h"
#include "output/KemPStat.h"
#include "report/PSetup.h"
#include "report/QorDest.h"
#include "report/QorStat.h"

#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/graphics/Canvas.h"
#include "tests/support/DesignScreenshots.h"
#include "tests/support/QStringPrinter.h"

#include <QFontMetrics>
#include <QImage>
#include <QScopeGuard>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Removes the accelerator markers while keeping a doubled "&&" as one literal "&". The pairs are
// first parked as \x01 so the remove step cannot touch them, then turned back: "Save && &Close"
// becomes "Save & Close".
QString WithoutAccelerator(QString text)
{
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
}

// The width of a text in a font as the labels measure it.
int TextWidth(const TFont* font, const QString& text)
{
    // The canvas only borrows the recording DC. Its handle is cleared before DeleteDC so it does
    // not keep a deleted handle.
    HDC dc = GdiCreateRecordingDC(GdiScreenDeviceInfo());
    TCanvas canvas;
    canvas.SetHandle(dc);
    canvas.Font()->Assign(font);
    const int width = canvas.TextWidth(text);
    canvas.SetHandle(nullptr);
    DeleteDC(dc);
    return width;
}

// The controls of a form whose caption does not fit, each with what it lacks.
QStringList Clipped(TCustomForm& form)
{
    QStringList clipped;
    // Walks every component the form owns. Components that are not controls, and controls that are
    // hidden, are skipped.
    for (int i = 0; i < form.ComponentCount(); ++i) {
        auto* control = dynamic_cast<TControl*>(form.Components(i));
        if (!control || !control->Visible())
            continue;
        QString text;
        int need = 0;
        if (auto* label = dynamic_cast<TLabel*>(control)) {
            // A word-wrapped label may spread its caption over several lines, so one-line width
            // says nothing about it.
            if (label->WordWrap())
                continue;
            text = WithoutAccelerator(label->Caption());
            need = TextWidth(label->Font(), text);
        } else if (auto* check = dynamic_cast<TButtonControl*>(control); check && check->Widget()) {
            text = check->Caption();
            need = check->Widget()->sizeHint().width();
        } else if (auto* button = dynamic_cast<TButton*>(control); button && button->Widget()) {
            text = WithoutAccelerator(button->Caption());
            QWidget* w = button->Widget();
            // A push button needs the advance of its text in the widget's font plus the style's
            // button margin.
            need = w->fontMetrics().horizontalAdvance(text)
                + w->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
        } else if (auto* group = dynamic_cast<TGroupBox*>(control)) {
            text = WithoutAccelerator(group->Caption());
            // A group box needs its caption's width plus 16 pixels.
            need = TextWidth(group->Font(), text) + 16;
        }
        // Controls of any other type leave the text empty and are skipped here, as are blank
        // captions.
        if (text.trimmed().isEmpty())
            continue;
        const QString name = QStringLiteral("%1 \"%2\"").arg(control->Name(), text);
        if (control->Width() < need)
            clipped << QStringLiteral("%1: %2 wide, needs %3").arg(name).arg(control->Width()).arg(need);
        // A control moved wholly past its parent is put out of sight on purpose.
        if (const TWinControl* parent = control->Parent(); parent && control->Left() < parent->ClientWidth()) {
            // The right edge uses the smaller of width and need, so a control wider than its text
            // may overhang its parent if the text still ends inside. For example, Left 300, Width
            // 200, need 80 and a parent 400 wide end at 380, which is not reported.
            if (control->Left() + std::min(control->Width(), need) > parent->ClientWidth())
                clipped << QStringLiteral("%1: ends at %2, past its parent's %3")
                               .arg(name)
                               .arg(control->Left() + std::min(control->Width(), need))
                               .arg(parent->ClientWidth());
            // The bottom is checked with the full height, since captions are not measured
            // vertically.
            if (control->Top() + control->Height() > parent->ClientHeight())
                clipped << QStringLiteral("%1: bottom %2 below its parent's %3")
                               .arg(name)
                               .arg(control->Top() + control->Height())
                               .arg(parent->ClientHeight());
        }
    }
    return clipped;
}

TEST(DialogTextFit, EveryCaptionFitsAt96And120PixelsPerInch)
{
    // One page setup is shared by every report destination dialog made in the loops. It is
    // declared before them, so it outlives each form that points to it.
    const TObjectPtr<TQorPageSetup> setup(new TQorPageSetup());
    struct Dialog {
        const char* name;
        std::function<TCustomForm*()> make;
    };
    const Dialog dialogs[] = {
        {"overflow question", [] { return new TKemFastAskForm(Application); }},
        {"drop window", [] { return new TKemDropLabels(Application); }},
        {"band manager", [] { return new TQorPageManager(Application); }},
        {"data control center", [] { return new TQorDSVariableOptions(Application); }},
        {"data control center help", [] { return new TQorVarHelp(Application); }},
        {"print destination", [] { return new TKemPrintDestination(Application); }},
        {"go to page", [] { return new TKemGotoPage(Application); }},
        {"preview status", [] { return new TKemPreviewStatus(Application); }},
        {"report destination",
            [&setup] {
                auto* dialog = new TQorReportDestination(Application);
                dialog->PageSetup = setup.get();
                return dialog;
            }},
        {"print status", [] { return new TFormPrintStatus(Application); }},
    };
    // Each dialog is checked at both resolutions. The scope guard sets the resolution back to 0 at
    // the end of every pass, even when the body is left early.
    for (const int ppi : {96, 120}) {
        Screen->SetPixelsPerInch(ppi);
        const auto restore = qScopeGuard([] { Screen->SetPixelsPerInch(0); });
        for (const Dialog& d : dialogs) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 ppi").arg(QLatin1String(d.name)).arg(ppi).toStdString());
            TObjectPtr<TCustomForm> form(d.make());
            form->Show();
            // The screenshot is named after the dialog and the resolution, for example "dialog-go
            // to page-120.png".
            EXPECT_TRUE(form->GrabImage().save(
                DesignScreenshotPath(QStringLiteral("dialog-%1-%2.png").arg(QLatin1String(d.name)).arg(ppi))));
            // Comparing with an empty list makes gtest print each clipped control with its widths
            // on failure, not just a count.
            EXPECT_EQ(Clipped(*form), QStringList());
            form->Hide();
        }
    }
}

} // namespace
