#pragma once

#include "designer/QORVREP.h"
#include "tests/designer/QorVOptFixture.h"

#include "output/KemFile.h"
#include "output/KemPrev.h"
#include "output/KemView.h"
#include "report/QorDest.h"
#include "report/QorStat.h"
#include "tests/support/DesignScreenshots.h"
#include "tests/support/ImageDC.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <functional>

// One text the summary drew, with the font it was drawn in.
struct TPrintedText {
    QString Text;
    int Y = 0;
    int Weight = 0;
    bool Italic = false;
};

// What one run of the summary showed: the destination dialogs asked, the viewers shown
// and, per page of the viewer's page file, the texts and every drawing call.
struct TSummaryRun {
    int Asked = 0;
    int Shown = 0;
    // A print-status window was up while the viewer showed.
    bool StatusWithViewer = false;
    QList<QStringList> Calls;

    QList<TPrintedText> Printed() const
    {
        static const QRegularExpression font(
            QStringLiteral("^SelectObject\\(FONT\\(-?\\d+,-?\\d+,-?\\d+,-?\\d+,(\\d+),(\\d+),"));
        static const QRegularExpression at(QStringLiteral("^(?:Ext)?TextOutW\\((-?\\d+),(-?\\d+),"));
        static const QRegularExpression moveTo(QStringLiteral("^MoveToEx\\(-?\\d+,(-?\\d+)\\)"));
        static const QRegularExpression quoted(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
        QList<TPrintedText> printed;
        int weight = 0;
        bool italic = false;
        int currentY = 0;
        for (const QStringList& page : Calls)
            for (const QString& call : page) {
                if (const QRegularExpressionMatch m = font.match(call); m.hasMatch()) {
                    weight = m.captured(1).toInt();
                    italic = m.captured(2).toInt() != 0;
                } else if (const QRegularExpressionMatch m = moveTo.match(call); m.hasMatch()) {
                    currentY = m.captured(1).toInt();
                } else if (call.startsWith(QLatin1String("TextOutW("))
                    || call.startsWith(QLatin1String("ExtTextOutW("))) {
                    QString text = quoted.match(call).captured(1);
                    text.replace(QStringLiteral("\\\""), QStringLiteral("\""))
                        .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
                    // Word-wrapped text is drawn at the current position.
                    const QRegularExpressionMatch m = at.match(call);
                    const bool atCurrent = m.captured(1) == QLatin1String("0") && m.captured(2) == QLatin1String("0");
                    printed << TPrintedText{text, atCurrent ? currentY : m.captured(2).toInt(), weight, italic};
                }
            }
        return printed;
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (const TPrintedText& t : Printed())
            texts << t.Text;
        return texts;
    }
    // The texts between the first from and the next to after it (to empty: the end). A
    // word-wrapped label draws its text piece by piece.
    QStringList Between(const QString& from, const QString& to) const
    {
        const QStringList texts = Texts();
        const qsizetype start = texts.indexOf(from);
        if (start < 0)
            return {};
        const qsizetype end = to.isEmpty() ? texts.size() : texts.indexOf(to, start + 1);
        return texts.mid(start + 1, (end < 0 ? texts.size() : end) - start - 1);
    }
    // The texts that follow each occurrence of caption.
    QStringList After(const QString& caption) const
    {
        const QStringList texts = Texts();
        QStringList values;
        for (qsizetype i = 0; i + 1 < texts.size(); ++i)
            if (texts[i] == caption)
                values << texts[i + 1];
        return values;
    }
};

// The data control center's summary run from code: the destination dialog is answered
// with Screen (or as the test says), the modal viewer's page file is read and closed.
class QORVREPTest : public QorVOptTest {
protected:
    TSummaryRun Run(const std::function<void()>& start, const QString& keep = {})
    {
        TSummaryRun run;
        const TModalHandler old = SetModalHandler([&](TCustomForm& form) {
            if (auto* destination = dynamic_cast<TQorReportDestination*>(&form)) {
                ++run.Asked;
                if (WhileAsked)
                    WhileAsked(*destination);
                (ToPrinter ? destination->goPrinter : destination->goScreen)->SetChecked(true);
                destination->btnPrint->Click();
                return;
            }
            auto& viewer = dynamic_cast<TKemViewer&>(form);
            ++run.Shown;
            for (int i = 0; i < Application->ComponentCount(); ++i)
                if (auto* status = dynamic_cast<TFormPrintStatus*>(Application->Components(i));
                    status && status->Visible())
                    run.StatusWithViewer = true;
            TKemKemFile* file = viewer.LeftPreview->KemFile();
            for (int page = 1; file && page <= file->PageCount(); ++page) {
                TRecordingDC dc(96);
                file->PlayPage(dc.DC, page);
                run.Calls << dc.Calls();
            }
            if (file && !keep.isEmpty()) {
                file->SaveToFile(DesignScreenshotPath(keep + QStringLiteral(".kem")));
                TImageDC image(816, 1056);
                file->PlayPage(image.DC, 1);
                Image = image.Image();
                Image.save(DesignScreenshotPath(keep + QStringLiteral(".png")));
            }
            form.Close();
        });
        const auto restore = qScopeGuard([&] { SetModalHandler(old); });
        start();
        return run;
    }

    // The center's Print button, pressed on fresh lists.
    TSummaryRun Print(const QString& keep = {})
    {
        Center->RefreshLists();
        return Run([this] { Center->Button4->Click(); }, keep);
    }

    TQorExprVar* Expr(const char* name)
    {
        auto* var = Make<TQorExprVar>(Page, name);
        var->SetUpdateLevel(Detail->Updatelevel());
        var->SetDataType(dtypeString);
        return var;
    }
    TQorTotalvar* Total(const char* name, TQorVar* of)
    {
        auto* total = Make<TQorTotalvar>(Page, name);
        total->SetUpdateLevel(Detail->Updatelevel());
        total->SetVariable(of);
        return total;
    }
    TQorDBVar* ManualDB(const char* name, const char* field)
    {
        auto* var = Make<TQorDBVar>(Page, name);
        var->SetUpdateLevel(Detail->Updatelevel());
        var->SetDataField(QString::fromLatin1(field));
        return var;
    }

    // The destination answered: the printer or else the screen.
    bool ToPrinter = false;
    // Runs while the destination dialog is open, before the run prints.
    std::function<void(TQorReportDestination&)> WhileAsked;
    // Page 1 of the last kept run.
    QImage Image;
};
