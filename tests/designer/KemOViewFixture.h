#pragma once

#include "tests/designer/PAGEMANFixture.h"

#include "output/KemFile.h"
#include "output/KemPrev.h"
#include "output/KemView.h"
#include "report/QorCtrl.h"
#include "report/QorVar.h"
#include "tests/support/ImageDC.h"
#include "tests/support/DesignScreenshots.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>

#include <functional>

// Runs the band manager's documentation reports over the fixture's page. The modal
// viewer they end in is answered from here: its page file's texts are kept per page,
// and it is closed.
class KemReportTest : public PageManTest {
protected:
    // Runs run and answers the drawing calls of every page of the page file shown; a
    // name saves the page file and page 1 as an image under design-screenshots.
    QList<QStringList> Calls(const std::function<void()>& run, const QString& name = {})
    {
        QList<QStringList> pages;
        Shown = 0;
        const TModalHandler old = SetModalHandler([&](TCustomForm& form) {
            ++Shown;
            auto& viewer = dynamic_cast<TKemViewer&>(form);
            if (OnShown)
                OnShown();
            TKemKemFile* file = viewer.LeftPreview->KemFile();
            for (int page = 1; file && page <= file->PageCount(); ++page) {
                TRecordingDC dc(96);
                file->PlayPage(dc.DC, page);
                pages << dc.Calls();
            }
            if (file && !name.isEmpty())
                Keep(*file, name);
            form.Close();
        });
        const auto restore = qScopeGuard([&] { SetModalHandler(old); });
        run();
        return pages;
    }

    // The texts each page draws, in order.
    QList<QStringList> Texts(const std::function<void()>& run, const QString& name = {})
    {
        QList<QStringList> pages;
        for (const QStringList& calls : Calls(run, name))
            pages << TextsOf(calls);
        return pages;
    }

    static QStringList TextsOf(const QStringList& calls)
    {
        static const QRegularExpression quoted(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
        QStringList texts;
        for (const QString& call : calls)
            if (call.startsWith(QLatin1String("TextOutW(")) || call.startsWith(QLatin1String("ExtTextOutW(")))
                texts << quoted.match(call).captured(1);
        return texts;
    }

    // Every text of every page, in order.
    static QStringList All(const QList<QStringList>& pages)
    {
        QStringList all;
        for (const QStringList& page : pages)
            all << page;
        return all;
    }

    // Every text run together: word-wrapped labels draw their lines piece by piece.
    static QString Flat(const QList<QStringList>& pages) { return All(pages).join(QString()); }

    static void Keep(TKemKemFile& file, const QString& name)
    {
        file.SaveToFile(DesignScreenshotPath(name + QStringLiteral(".kem")));
        TImageDC image(816, 1056);
        file.PlayPage(image.DC, 1);
        image.Image().save(DesignScreenshotPath(name + QStringLiteral(".png")));
    }

    template <class T>
    T* AddLabel(TQorBand* band, const char* name, int left = 0, int top = 0)
    {
        auto* label = Make<T>(band, name);
        label->SetBounds(left, top, 60, 16);
        return label;
    }

    TQorExprVar* AddVar(const char* name, TQorLevel* level, TQorDataTypes type = dtypeString)
    {
        auto* var = Make<TQorExprVar>(Page, name);
        var->SetUpdateLevel(level);
        var->SetDataType(type);
        return var;
    }

    int Shown = 0;
    // Called while the viewer is shown, before it closes.
    std::function<void()> OnShown;
};
