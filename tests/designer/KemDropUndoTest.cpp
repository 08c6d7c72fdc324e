#include "KemDropTest.h"

namespace {

class KemDropUndoTest : public KemDropTest {
protected:
    void SetUp() override
    {
        KemDropTest::SetUp();
        Kept = Make<TQorvarlabel>(Detail, "Kept");
        for (const char* name : {"A", "B", "C"})
            Var(name, dtypeMemo);
    }

    static QString Names(const std::vector<TPersistent*>& items)
    {
        QStringList names;
        for (TPersistent* item : items)
            names << static_cast<TComponent*>(item)->Name();
        return names.join(QLatin1Char(' '));
    }

    QString PageLabels() const
    {
        QStringList names;
        if (Page->Labels()) {
            for (TQorLabel* label : *Page->Labels())
                names << label->Name();
        }
        return names.join(QLatin1Char(' '));
    }

    TQorLabel* Kept = nullptr;
};

} // namespace

// The designer selects the values, their dividers and, on the drop band only, the
// captions and theirs.
TEST_F(KemDropUndoTest, TheNewLabelsBecomeTheDesignersSelection)
{
    const struct {
        TCaptions Captions;
        const char* CaptionBand;
        const char* Selection;
    } cases[] = {
        {Above, nullptr, "varlabel varlabel1 varlabel2 VerticalDivider VerticalDivider1"},
        {Above, "Head", "varlabel1 varlabel3 varlabel5 VerticalDivider VerticalDivider2"},
        {Left, "Detail", "varlabel1 varlabel3 varlabel5 VerticalDivider VerticalDivider1 varlabel varlabel2 varlabel4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Selection);
        SetLayout(HorizontalDividers, c.Captions, c.CaptionBand);
        Select({"A", "B", "C"});
        Window->DropLabels(Detail, 0, 0);
        EXPECT_EQ(Names(Selection()), QLatin1String(c.Selection));
        EXPECT_EQ(Window->PageDesigner.Designer(), Designer.get()) << "the band manager's designer";
        Window->SpeedButton1Click(nullptr);
        EXPECT_EQ(PageLabels(), QStringLiteral("Kept"));
    }
}

TEST_F(KemDropUndoTest, NothingSelectedDropsNothing)
{
    Window->FillComboBoxes();
    Designer->SelectComponent(Kept);
    Window->DropLabels(Detail, 0, 0);
    EXPECT_EQ(PageLabels(), QStringLiteral("Kept"));
    EXPECT_EQ(Names(Selection()), QStringLiteral("Kept"));
}

// Undo frees what the last drop made and the page still has: not a label deleted by
// hand meanwhile, not the labels of an earlier drop, nothing a second time.
TEST_F(KemDropUndoTest, UndoRemovesOnlyWhatTheLastDropLeft)
{
    SetLayout(HorizontalDividers, Above, "Head");
    Select({"A"});
    Window->DropLabels(Detail, 0, 40);
    const QString first = PageLabels();
    Select({"A", "B", "C"});
    Window->DropLabels(Detail, 0, 0);
    const auto values = ValueLabels(Detail);
    ASSERT_EQ(values.size(), 4u) << "the first drop's and three new ones";
    DestroyObject(values[2]);
    EXPECT_EQ(CaptionLabels(Head).size(), 4u);
    EXPECT_EQ(LabelsOf<TQorVerticalDivider>(Head).size(), 2u);

    Window->SpeedButton1Click(nullptr);
    EXPECT_EQ(PageLabels(), first);
    Window->SpeedButton1Click(nullptr);
    EXPECT_EQ(PageLabels(), first) << "one level of undo";
    EXPECT_EQ(CaptionLabels(Head).size(), 1u);
}

TEST_F(KemDropUndoTest, UndoOnAPageWithoutLabelsDoesNothing)
{
    DestroyObject(Kept);
    ASSERT_EQ(Page->Labels(), nullptr);
    Window->SpeedButton1Click(nullptr);
    EXPECT_EQ(Page->Labels(), nullptr);
}

// A variable freed while it is listed loses its row; the order of the others stays.
TEST_F(KemDropUndoTest, AFreedVariableLeavesTheListAndTheSelectionOrder)
{
    SetLayout(Vertical);
    Select({"C", "A", "B"});
    DestroyObject(Form->FindComponent(QStringLiteral("A")));
    EXPECT_EQ(Window->KemVariableList->Items()->CommaText(), QStringLiteral("B,C"));
    Window->DropLabels(Detail, 0, 30);
    QStringList dropped;
    for (TQorLabel* label : ValueLabels(Detail)) {
        if (label != Kept)
            dropped << static_cast<TQorvarlabel*>(label)->Variable()->Name();
    }
    EXPECT_EQ(dropped.join(QLatin1Char(' ')), QStringLiteral("C B"));
}

// The window outlives the designed form: once the form is freed, a refill, a category
// change, a drop and an undo find no page and touch nothing of the old form.
TEST_F(KemDropUndoTest, TheWindowLetsGoOfAFreedPage)
{
    SetLayout(HorizontalDividers, Above, "Head");
    Select({"A", "B"});
    Window->DropLabels(Detail, 0, 0);
    ASSERT_NE(Page->Labels(), nullptr);

    Designer.reset();
    EXPECT_EQ(Window->Page(), nullptr);
    EXPECT_EQ(Window->PageDesigner.Designer(), nullptr);
    EXPECT_EQ(Window->KemVariableList->Items()->Count(), 0);
    Window->VariableSelectionChange(Window->VariableSelection);
    Window->SpeedButton1Click(nullptr);
    Window->FillComboBoxes();
    EXPECT_EQ(Window->VariableSelection->Items()->Count(), 5);
    EXPECT_EQ(Window->TextBand->Items()->CommaText(), QStringLiteral("\"No Text Label\""));

    // A band of another form: without a page the drop makes nothing.
    const auto other = TFormDesigner::CreateNew(TForm::StaticClass());
    auto* report = new TQorReport(other->Form());
    report->SetParent(other->Form());
    auto* page = new TQorGrouppage(other->Form());
    page->SetParent(report);
    auto* band = new TQorBand(other->Form());
    band->SetName(QStringLiteral("Other"));
    band->SetParent(page);
    Window->DropLabels(band, 0, 0);
    EXPECT_EQ(band->Labels(), nullptr);

    // The window takes a new page.
    Window->SetPage(page);
    Window->FillComboBoxes();
    EXPECT_EQ(Window->TextBand->Items()->CommaText(), QStringLiteral("\"No Text Label\",Other"));
}
