#pragma once

#include "output/KemFile.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"
#include "report/QorRep.h"
#include "report/QorVar.h"
#include "tests/report/QorRepFixture.h"

#include <QTemporaryDir>

#include <functional>
#include <vector>

// A stretching label of lines LineHeight pixels high: as many as Lines(N) answers for
// the record; every chunk logs "L" with the lines it printed.
class TChunkLabel : public TQorLabel {
public:
    explicit TChunkLabel(TComponent* owner) : TQorLabel(owner) {}

    void StartPrint() override
    {
        TQorLabel::StartPrint();
        Remaining = Lines();
    }
    int SpendHeight(TQorPage*, int space) override
    {
        const int need = Remaining * LineHeight;
        return space == -1 || space >= need ? need : space / LineHeight * LineHeight;
    }
    int PrintHeight(TQorPage* page, int space, int) override
    {
        const int lines = space == -1 ? Remaining : std::min(Remaining, space / LineHeight);
        Log(QStringLiteral("L p%1 y%2 l%3")
                .arg(page->PageNumber())
                .arg(page->YPos() - page->TopMarginPixels())
                .arg(lines));
        Remaining -= lines;
        if (Remaining == 0)
            SetEndPrint(true);
        return lines * LineHeight;
    }

    std::function<int()> Lines;
    std::function<void(const QString&)> Log;
    int LineHeight = 10;
    int Remaining = 0;
};

// A report over an in-memory dataset of (Grp, N) records whose bands log every print:
// band, page number, YPos below the top margin and, for the detail and the group bands,
// the variable values. At 100 pixels per inch the printable area is 200 by 200 pixels
// (3 by 3 inches less half-inch margins); the page header is 30, the detail 30, the page
// footer 20, the report header 40 and footer 10 pixels high.
class QorRepRunTest : public QorRepTest {
public:
    void SetUp() override
    {
        QorRepTest::SetUp();
        RegisterClass<TMemDataSet>();
        InstallStandard();
        Form = NewForm();
        R = MakeReport(Form.get());
        R.Report->SetPrompt(false);
        R.Report->SetSuppressStatus(true);
        R.Report->SetPixelsPerInchR(100);
        Master = new TMemDataSet(Form.get());
        Master->SetName(QStringLiteral("Master"));
        Master->FieldDefs()->Add(QStringLiteral("Grp"), ftInteger, 0);
        Master->FieldDefs()->Add(QStringLiteral("N"), ftInteger, 0);
        Source = new TDataSource(Form.get());
        Source->SetName(QStringLiteral("MasterSource"));
        Source->SetDataSet(Master);
        R.Page->SetDataSource(Source);
        NVar = MakeVar(QStringLiteral("NVar"), QStringLiteral("N"));
        TQorPageSetup* setup = R.Page->PageSetup();
        setup->SetSize(psCustom);
        setup->SetHeight(3);
        setup->SetWidth(3);
        setup->SetTopMargin(0.5);
        setup->SetBottomMargin(0.5);
        setup->SetLeftMargin(0.5);
        setup->SetRightMargin(0.5);
        setup->SetDestination(destFile);
        R.Page->SetKemFileName(Dir.filePath(QStringLiteral("run.kem")));
        R.Head->SetVisible(false);
        Log(R.Head, QStringLiteral("H"));
        Log(R.PageHead, QStringLiteral("PH"));
        Log(R.Detail, QStringLiteral("D"));
        Log(R.PageFoot, QStringLiteral("PF"));
        Log(R.Foot, QStringLiteral("F"));
        R.Head->SetHeight(40);
        R.PageHead->SetHeight(30);
        R.Detail->SetHeight(30);
        R.PageFoot->SetHeight(20);
        R.Foot->SetHeight(10);
    }

    TQorDBVar* MakeVar(const QString& name, const QString& field)
    {
        auto* var = Make<TQorDBVar>(Form.get(), R.Page, name);
        var->SetUpdateLevel(R.Detail->Updatelevel());
        var->SetDataSource(Source);
        var->SetDataField(field);
        return var;
    }

    void AddRecords(std::initializer_list<std::pair<int, int>> records)
    {
        Master->Open();
        for (const auto& [grp, n] : records)
            Master->AppendRecord({grp, n});
        Master->Close();
    }

    // A group on Grp with a 10-pixel header and footer, logged as GH and GF.
    TQorGroup* AddGroup()
    {
        GVar = MakeVar(QStringLiteral("GVar"), QStringLiteral("Grp"));
        auto* group = Make<TQorGroup>(Form.get(), R.Page, QStringLiteral("Group1"));
        group->AddBands(R.Page);
        group->SetVariable(GVar);
        group->Header()->SetHeight(10);
        group->Footer()->SetHeight(10);
        Log(group->Header(), QStringLiteral("GH"));
        Log(group->Footer(), QStringLiteral("GF"));
        return group;
    }

    // Makes the detail a stretching band holding a chunk label of lines(N) lines.
    TChunkLabel* StretchDetail(std::function<int(int)> lines, int lineHeight = 10)
    {
        R.Detail->SetStretch(true);
        R.Detail->SetHeight(10);
        auto* label = Make<TChunkLabel>(Form.get(), R.Detail, QStringLiteral("Chunks"));
        label->SetBounds(0, 0, 50, 10);
        label->LineHeight = lineHeight;
        label->Lines = [this, lines] { return lines(NVar->AsInteger()); };
        label->Log = [this](const QString& entry) { Events << entry; };
        return label;
    }

    // An overlay band 10 pixels high at topOffset below the top margin.
    void AddOverlay(const QString& name, bool first, int topOffset)
    {
        auto* band = MakeBand<TQorOverlayBand>(Form.get(), R.Page, name);
        band->SetFirst(first);
        band->SetTopOffset(topOffset);
        band->SetHeight(10);
        Log(band, name);
    }

    // An inner group on N inside the group on Grp, logged as IH and IF.
    TQorGroup* AddInnerGroup()
    {
        auto* group = Make<TQorGroup>(Form.get(), R.Page, QStringLiteral("Group2"));
        group->AddBands(R.Page);
        group->SetVariable(NVar);
        group->Header()->SetHeight(10);
        group->Footer()->SetHeight(10);
        Log(group->Header(), QStringLiteral("IH"));
        Log(group->Footer(), QStringLiteral("IF"));
        return group;
    }

    // A sub-data band of the detail over count records of a dataset of its own, 30
    // pixels high, logged as S with its record number.
    TQorSubDataBand* AddSubData(int count)
    {
        auto* data = new TMemDataSet(Form.get());
        data->SetName(QStringLiteral("SubData"));
        data->FieldDefs()->Add(QStringLiteral("K"), ftInteger, 0);
        data->Open();
        for (int k = 1; k <= count; ++k)
            data->AppendRecord({k});
        data->Close();
        auto* source = new TDataSource(Form.get());
        source->SetName(QStringLiteral("SubSource"));
        source->SetDataSet(data);
        auto* band = MakeBand<TQorSubDataBand>(Form.get(), R.Page, QStringLiteral("Sub"), R.Detail);
        band->SetUpdatelevel(Make<TQorLevel>(Form.get(), R.Page, QStringLiteral("SubLevel")));
        band->SetDataSource(source);
        band->SetHeight(30);
        band->SetOnBeforePrint(TQorBandPrintEvent([this, data](TQorBand* b) {
            Events << QStringLiteral("S p%1 y%2 k%3")
                          .arg(b->Page()->PageNumber())
                          .arg(b->Page()->YPos() - b->Page()->TopMarginPixels())
                          .arg(data->Fields()->Fields(0)->AsInteger());
        }));
        return band;
    }

    // A data header of the sub-data band, 10 pixels high, logged as DH.
    TQorDataHeadBand* AddDataHead(TQorSubDataBand* sub)
    {
        auto* head = MakeBand<TQorDataHeadBand>(Form.get(), R.Page, QStringLiteral("DataHead"), sub);
        head->SetHeight(10);
        Log(head, QStringLiteral("DH"));
        return head;
    }

    void Log(TQorBand* band, const QString& tag)
    {
        band->SetOnBeforePrint(TQorBandPrintEvent([this, tag](TQorBand* b) {
            TQorPage* page = b->Page();
            QString entry = QStringLiteral("%1 p%2 y%3")
                                .arg(tag)
                                .arg(page->PageNumber())
                                .arg(page->YPos() - page->TopMarginPixels());
            if (tag == QLatin1String("D") || tag.startsWith(QLatin1Char('I')))
                entry += QStringLiteral(" n%1").arg(NVar->AsInteger());
            if (tag.startsWith(QLatin1Char('G')))
                entry += QStringLiteral(" g%1").arg(GVar->AsInteger());
            Events << entry;
        }));
    }

    // The pages of the page file the run wrote; -1 when there is none.
    int FilePages() const
    {
        const QString name = R.Page->KemFileName();
        if (!QFile::exists(name))
            return -1;
        TKemKemFile file;
        file.LoadFromFile(name);
        return file.PageCount();
    }

    QTemporaryDir Dir;
    TFormPtr Form;
    TReportParts R{};
    TMemDataSet* Master = nullptr;
    TDataSource* Source = nullptr;
    TQorDBVar* NVar = nullptr;
    TQorDBVar* GVar = nullptr;
    QStringList Events;
};
