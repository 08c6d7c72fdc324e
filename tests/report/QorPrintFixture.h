#pragma once

#include "tests/report/QorRepFixture.h"
#include "tests/support/ImageDC.h"

#include "output/KemOut.h"
#include "platform/app/Application.h"
#include "platform/rtl/Exceptions.h"

#include <QRegularExpression>
#include <QStringList>

// Collects what the application's exception handler is given to show.
class TShownMessages {
public:
    TShownMessages()
    {
        Application->SetOnException(
            TApplication::TExceptionEvent([this](TObject*, const Exception& e) { Messages << e.Message(); }));
    }
    ~TShownMessages() { Application->SetOnException(nullptr); }
    TShownMessages(const TShownMessages&) = delete;
    TShownMessages& operator=(const TShownMessages&) = delete;

    QStringList Messages;
};

// A report whose page prints through an output job straight onto a recording device
// at 96 pixels per inch, positioned at the top-left corner of the printable area
// (48, 48 with the default half-inch margins).
class QorPrintTest : public QorRepTest {
protected:
    void SetUp() override
    {
        QorRepTest::SetUp();
        Form = NewForm();
        Parts = MakeReport(Form.get());
        Page = Parts.Page;
        Output = std::make_unique<TKemOutput>();
        Output->KemCanvas().SetHandle(Dc.DC);
        Page->SetPrintTo(Output.get());
        Page->SetPgNum(1);
        Page->Position(0, 0);
        Dc.Clear();
    }
    void TearDown() override
    {
        Page->SetPrintTo(nullptr);
        Output->KemCanvas().SetHandle(nullptr);
        Output.reset();
        Form.reset();
        QorRepTest::TearDown();
    }

    template <class T = TQorLabel>
    T* MakeLabel(TQorBand* band, const QString& name, int left, int top, int width, int height)
    {
        T* label = Make<T>(Form.get(), band, name);
        label->SetBounds(left, top, width, height);
        label->SetCaption(name);
        return label;
    }

    TKemCanvas& Canvas() { return Output->KemCanvas(); }

    // The recorded calls that start with one of the prefixes, in order.
    QStringList Calls(const QStringList& prefixes) const
    {
        QStringList found;
        for (const QString& call : Dc.Calls())
            for (const QString& prefix : prefixes)
                if (call.startsWith(prefix)) {
                    found << call;
                    break;
                }
        return found;
    }

    // The filled bars: "l,t,r,b colour" with the brush's colour, or "l,t,r,b pattern" for
    // a shade.
    QStringList Bars() const
    {
        static const QRegularExpression bar(
            QStringLiteral(R"(^FillRect\(\[([-0-9,]+)\],BRUSH\((\d+),(RGB\(\d+,\d+,\d+\)|\d+x\d+))"));
        QStringList bars;
        for (const QString& call : Dc.Calls()) {
            const QRegularExpressionMatch m = bar.match(call);
            if (m.hasMatch())
                bars << m.captured(1) + QLatin1Char(' ')
                        + (m.captured(2) == QLatin1String("3") ? QStringLiteral("pattern") : m.captured(3));
        }
        return bars;
    }

    // The text drawn: TextOutW and ExtTextOutW calls.
    QStringList Texts() const { return Calls({QStringLiteral("TextOutW("), QStringLiteral("ExtTextOutW(")}); }

    TRecordingDC Dc;
    TFormPtr Form;
    TReportParts Parts{};
    TQorGrouppage* Page = nullptr;
    std::unique_ptr<TKemOutput> Output;
};
