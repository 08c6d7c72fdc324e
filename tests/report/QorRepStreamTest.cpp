/*
 * Checks that a report form written to component text and read back keeps every kind of part, with
 * its values and the links between parts. It also checks that the reader ignores case, accepts
 * legacy values, orders bands at design time and rejects malformed input. The fixture builds one
 * report that holds every kind of part. Most tests write a form with WriteComponentText, read it
 * with ReadForm, and compare values looked up by name with Find. Freeing parts one at a time must
 * clear the page, group and report lists that refer to them. A failed read must name the problem
 * and leave the form with no components or controls.
 */
#include "tests/report/QorRepFixture.h"

#include "platform/data/MemDataSet.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

namespace {

// Extends the report fixture with a builder for a report that holds every kind of part, so the
// round-trip test and the freeing test start from the same form.
class QorRepStream : public QorRepTest {
protected:
    // Every kind of part once: a group with header and footer, a sub band, a sub-data
    // band with data header and footer, an overlay, labels, a variable, a guide, page
    // setup and preview settings, reserve space.
    TFormPtr BuildWholeReport()
    {
        TFormPtr form = NewForm();
        // The page, the sub-data band and the guide all point at this one data source, so after
        // reading they must all resolve to the same read object.
        auto* source = new TDataSource(form.get());
        source->SetName(QStringLiteral("DataSource1"));
        TReportParts r = MakeReport(form.get());
        // A tag of 2^40 does not fit in 32 bits, so reading it back shows that the tag is streamed
        // at full pointer width.
        r.Report->SetTag(std::intptr_t(1) << 40);
        r.Report->SetPrompt(false);
        r.Report->SetSAlign(alClient);
        r.Report->SetSWidth(640);
        r.Report->SetMLeft(12);
        r.Page->SetOrder(1);
        r.Page->SetDataSource(source);
        // This name matches no component, so the list is checked as plain text both when written
        // and when read back.
        r.Page->NoDsgList()->Add(QStringLiteral("DataSource9"));
        r.Page->PageSetup()->SetLeftMargin(1.25);
        r.Page->PageSetup()->PreviewSettings()->SetModalPreview(mpModal);

        auto* group = Make<TQorGroup>(form.get(), r.Page, "Group1");
        // AddBands gives the group its header and footer bands on the page; the test later finds
        // them as Group1Header and Group1Footer, each with its own level.
        group->AddBands(r.Page);
        // The last argument is the band the new band is attached to; reading back must restore
        // these attachments by name.
        auto* above = MakeBand<TQorSubBand>(form.get(), r.Page, "SubBand1", r.Detail);
        above->SetAbove(true);
        auto* subData = MakeBand<TQorSubDataBand>(form.get(), r.Page, "SubData1", r.Detail);
        subData->SetDataSource(source);
        MakeBand<TQorDataHeadBand>(form.get(), r.Page, "DataHead1", subData);
        // Attached to SubData1, yet after reading its main band is Detail, so MainBand resolves
        // through SubData1 to the band it is attached to.
        MakeBand<TQorDataFootBand>(form.get(), r.Page, "DataFoot1", subData);
        auto* overlay = MakeBand<TQorOverlayBand>(form.get(), r.Page, "Overlay1");
        overlay->SetFirst(false);
        overlay->SetTopOffset(10);
        Make<TQorLabel>(form.get(), r.Detail, "Label1");
        // Placed in the head band rather than Detail, so the page's label list gathers labels from
        // two bands.
        Make<TQorLabel>(form.get(), r.Head, "Label2")->SetRow(2);
        auto* var = Make<TQorVar>(form.get(), r.Page, "Var1");
        // The variable and the guide share Detail's update level; after reading, both must point
        // at the read Detail's level object, not a copy.
        var->SetUpdateLevel(r.Detail->Updatelevel());
        var->SetAutoVar(true);
        var->SetId(vidExprVar);
        group->SetVariable(var);
        auto* guide = Make<TQorDataSourceGuide>(form.get(), r.Page, "Guide1");
        guide->SetDataSource(source);
        guide->SetUpdateLevel(r.Detail->Updatelevel());
        guide->SetCreateVariables(false);
        // Space 5 plus two PageFoot bands: reading back checks the derived Reserve as 5 + 2 ×
        // PageFoot's height.
        r.Detail->ReserveSpace()->SetBand(r.PageFoot);
        r.Detail->ReserveSpace()->SetBandCount(2);
        r.Detail->ReserveSpace()->SetSpace(5);
        // Puts the bands into print order before the form is returned, so the written text holds
        // that order and the read page can be compared against it.
        r.Page->OrderBands();
        return form;
    }
};

TEST_F(QorRepStream, WholeReportReadsBackWhole)
{
    TFormPtr form = BuildWholeReport();
    // Writing the read form again must give the same text byte for byte, which catches any value
    // that one pass loses or changes.
    const QString text = WriteComponentText(form.get());
    TFormPtr read = ReadForm(text);
    EXPECT_EQ(WriteComponentText(read.get()), text);

    auto* report = Find<TQorReport>(read.get(), "Report1");
    auto* page = Find<TQorGrouppage>(read.get(), "Page1");
    // The parent chain must come back as form, then report, then page, and the page must also know
    // its report.
    EXPECT_EQ(report->Parent(), read.get());
    EXPECT_EQ(page->Parent(), report);
    EXPECT_EQ(page->Report(), report);
    EXPECT_EQ(Names(report->Pages()), "Page1");
    EXPECT_EQ(report->Tag(), std::intptr_t(1) << 40);
    EXPECT_FALSE(report->Prompt());
    EXPECT_EQ(report->SAlign(), alClient);
    EXPECT_EQ(report->SWidth(), 640);
    EXPECT_EQ(report->MLeft(), 12);
    EXPECT_EQ(page->Order(), 1);
    EXPECT_EQ(page->NoDsgList()->CommaText(), "DataSource9");
    EXPECT_EQ(page->PageSetup()->LeftMargin(), 1.25);
    EXPECT_EQ(page->PageSetup()->PreviewSettings()->ModalPreview(), mpModal);
    EXPECT_EQ(page->DataSource(), Find<TDataSource>(read.get(), "DataSource1"));

    // The built-in bands come first in print order, then the group's header and footer, then the
    // other bands in the order they were made.
    EXPECT_EQ(Names(page->Bands()),
        "Head PageHead Detail PageFoot Foot Group1Header Group1Footer SubBand1 SubData1 DataHead1 DataFoot1 Overlay1");
    EXPECT_EQ(Names(page->SubBands()), "SubBand1");
    EXPECT_EQ(Names(page->SubDataBands()), "SubData1");
    EXPECT_EQ(Names(page->DataHFBands()), "DataHead1 DataFoot1");
    EXPECT_EQ(Names(page->OverLayBands()), "Overlay1");
    EXPECT_EQ(Names(page->Groups()), "Group1");
    // Only the built-in bands and the group's bands carry levels; sub, sub-data, data header and
    // footer, and overlay bands add none.
    EXPECT_EQ(Names(page->Levels()),
        "HeadLevel PageHeadLevel DetailLevel PageFootLevel FootLevel Group1HeaderLevel Group1FooterLevel");
    EXPECT_EQ(Names(page->VarList()), "Var1");
    // Label2 comes first here although it was made after Label1.
    EXPECT_EQ(Names(page->Labels()), "Label2 Label1");
    EXPECT_EQ(Names(page->DataSourceList()), "Guide1");

    auto* detail = Find<TQorBand>(read.get(), "Detail");
    EXPECT_EQ(page->Detail(), detail);
    EXPECT_EQ(Names(detail->Labels()), "Label1");
    EXPECT_EQ(Find<TQorLabel>(read.get(), "Label1")->Parent(), detail);
    EXPECT_EQ(Find<TQorLabel>(read.get(), "Label2")->Row(), 2);
    EXPECT_EQ(detail->ReserveSpace()->Band(), Find<TQorBand>(read.get(), "PageFoot"));
    // Reserve is derived, not stored: space 5 plus band count 2 times PageFoot's height.
    EXPECT_EQ(detail->ReserveSpace()->Reserve(), 5 + 2 * page->PageFoot()->Height());

    auto* group = Find<TQorGroup>(read.get(), "Group1");
    EXPECT_EQ(group->Header(), Find<TQorBand>(read.get(), "Group1Header"));
    EXPECT_EQ(group->Footer(), Find<TQorBand>(read.get(), "Group1Footer"));
    // The header band's display name is built from the group's name and the word Header.
    EXPECT_EQ(group->Header()->BandName(), "Group1 Header");
    // The header's level is marked as a header and the footer's is not, which is how the two
    // levels are told apart.
    EXPECT_TRUE(group->Header()->Updatelevel()->IsHeader());
    EXPECT_FALSE(group->Footer()->Updatelevel()->IsHeader());
    EXPECT_EQ(group->Variable(), Find<TQorVar>(read.get(), "Var1"));

    auto* subData = Find<TQorSubDataBand>(read.get(), "SubData1");
    // Band and MainBand both give Detail because SubData1 is attached to Detail directly.
    EXPECT_EQ(subData->Band(), detail);
    EXPECT_EQ(subData->MainBand(), detail);
    EXPECT_EQ(Find<TQorDataFootBand>(read.get(), "DataFoot1")->MainBand(), detail);
    EXPECT_EQ(subData->DataSource(), page->DataSource());
    EXPECT_TRUE(Find<TQorSubBand>(read.get(), "SubBand1")->Above());
    auto* overlay = Find<TQorOverlayBand>(read.get(), "Overlay1");
    EXPECT_FALSE(overlay->First());
    EXPECT_EQ(overlay->TopOffset(), 10);

    auto* var = Find<TQorVar>(read.get(), "Var1");
    EXPECT_EQ(var->UpdateLevel(), detail->Updatelevel());
    EXPECT_TRUE(var->AutoVar());
    EXPECT_EQ(var->Id(), vidExprVar);
    auto* guide = Find<TQorDataSourceGuide>(read.get(), "Guide1");
    EXPECT_EQ(guide->UpdateLevel(), detail->Updatelevel());
    EXPECT_FALSE(guide->CreateVariables());
    EXPECT_EQ(guide->DataSource(), page->DataSource());

    // The read page orders like the written one.
    page->OrderBands();
    EXPECT_EQ(Names(page->Bands()), Names(Find<TQorPage>(form.get(), "Page1")->Bands()));
}

TEST_F(QorRepStream, FreeingTheFormEmptiesEveryRegistryOnTheWay)
{
    TFormPtr form = BuildWholeReport();
    auto* report = Find<TQorReport>(form.get(), "Report1");
    auto* page = Find<TQorPage>(form.get(), "Page1");
    // Freeing the variable clears the group's link to it. Because it was the page's last variable,
    // VarList becomes null rather than an empty list.
    Free(Find<TQorVar>(form.get(), "Var1"));
    EXPECT_EQ(Find<TQorGroup>(form.get(), "Group1")->Variable(), nullptr);
    EXPECT_EQ(page->VarList(), nullptr);
    // Lists are dropped once their last entry goes: after both labels are freed, the page's label
    // list and the band's label list are null.
    Free(Find<TQorLabel>(form.get(), "Label1"));
    Free(Find<TQorLabel>(form.get(), "Label2"));
    EXPECT_EQ(page->Labels(), nullptr);
    EXPECT_EQ(page->Detail()->Labels(), nullptr);
    // Freeing the page takes its bands, group, guide and levels with it, so two components are
    // left on the form; the report's page list and current page both become null.
    Free(page);
    EXPECT_EQ(report->Pages(), nullptr);
    EXPECT_EQ(report->Page(), nullptr);
    EXPECT_EQ(form->ComponentCount(), 2);
    // Releasing the form last checks that freeing it still works after every registry above has
    // been emptied.
    form.reset();
}

TEST_F(QorRepStream, ReportValuesComeInTheirOrderAndKeepTheTag)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    // -(2^40) - 7 = -1099511627776 - 7 = -1099511627783, a negative value wider than 32 bits,
    // which the written line must show in full.
    r.Report->SetTag(-(std::intptr_t(1) << 40) - 7);
    r.Report->SetSTop(1);
    r.Report->SetSLeft(2);
    r.Report->SetSHeight(4);
    r.Report->SetMTop(5);
    r.Report->SetSAlign(alRight);
    const QString text = WriteComponentText(form.get());
    EXPECT_TRUE(text.contains(QStringLiteral("    Tag = -1099511627783\n"))) << text.toStdString();
    // The block fixes the order in which report values are written, and shows that default values
    // (PixelsPerInch 96, SWidth 800, MLeft 0, Version) are written too, not left out.
    EXPECT_TRUE(text.contains(QStringLiteral("    PixelsPerInch = 96\n"
                                             "    STop = 1\n"
                                             "    SLeft = 2\n"
                                             "    SWidth = 800\n"
                                             "    SHeight = 4\n"
                                             "    MTop = 5\n"
                                             "    MLeft = 0\n"
                                             "    SAlign = alRight\n"
                                             "    Version = vKem1_0\n")))
        << text.toStdString();
    TFormPtr read = ReadForm(text);
    // The negative 64-bit tag must survive reading as well as writing.
    EXPECT_EQ(Find<TQorReport>(read.get(), "Report1")->Tag(), -(std::intptr_t(1) << 40) - 7);
    // The custom alignment has no stream name and is written as none.
    r.Report->SetSAlign(alCustom);
    EXPECT_TRUE(WriteComponentText(form.get()).contains(QStringLiteral("    SAlign = alNone\n")));
}

TEST_F(QorRepStream, ReportReadsAlignmentAndVersionWithoutRegardToCase)
{
    // Each case holds the value lines put inside the report object, and the alignment and
    // resolution expected after reading.
    struct Case {
        const char* values;
        TAlign align;
        int pixelsPerInch;
    } cases[] = {
        {"SAlign = ALCLIENT", alClient, 96},
        {"SAlign = alTop\n SAlign = alSideways", alTop, 96},
        {"Version = VKEM1_0\n PixelsPerInch = 120", alNone, 120},
        {"Version = vKem2_0", alNone, 96},
    };
    for (const auto& c : cases) {
        // Each case wraps its value lines in a form with one report object; %1 takes the lines.
        TFormPtr form = ReadForm(QStringLiteral("object Form1: TForm\n object Report1: TQorReport\n %1\n end\nend\n")
                                     .arg(QString::fromLatin1(c.values)));
        auto* report = Find<TQorReport>(form.get(), "Report1");
        EXPECT_EQ(report->SAlign(), c.align) << c.values;
        // Version reads as vKEM1_0 in every case, even when the stream says vKem2_0.
        EXPECT_EQ(report->Version(), vKEM1_0) << c.values;
        EXPECT_EQ(report->PixelsPerInch(), c.pixelsPerInch) << c.values;
    }
}

TEST_F(QorRepStream, PageGroupLevelAndVariableValues)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    r.Page->SetOrder(2);
    // Setting Order builds PageName from it; a read page shows an empty PageName, so the name
    // comes only from the setter.
    EXPECT_EQ(r.Page->PageName(), "Page: 2");
    auto* group = Make<TQorGroup>(form.get(), r.Page, "Group1");
    group->SetLevel(3);
    auto* var = Make<TQorVar>(form.get(), r.Page, "Var1");
    var->SetId(vidDateTimeVar);
    QString text = WriteComponentText(form.get());
    EXPECT_TRUE(text.contains(QStringLiteral("      Order = 2\n"))) << text.toStdString();
    // An empty NoDsgList, the DataSet property and a false IsHeader are not written at all.
    EXPECT_FALSE(text.contains(QStringLiteral("NoDsgList"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral(" DataSet = "))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("IsHeader"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("        Level = 3\n"))) << text.toStdString();
    // AutoVar is written even when false, directly before ID.
    EXPECT_TRUE(text.contains(QStringLiteral("        AutoVar = False\n        ID = vidDateTimeVar\n")))
        << text.toStdString();

    // Entries that contain spaces test how the list is quoted when written and when read.
    r.Page->NoDsgList()->Add(QStringLiteral("Source A"));
    r.Page->NoDsgList()->Add(QStringLiteral("Source B"));
    r.Detail->Updatelevel()->SetIsHeader(true);
    text = WriteComponentText(form.get());
    // The list is written as one quoted entry per line inside parentheses.
    EXPECT_TRUE(text.contains(QStringLiteral("      NoDsgList = (\n        'Source A'\n        'Source B')\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("        IsHeader = True\n"))) << text.toStdString();

    TFormPtr read = ReadForm(text);
    auto* page = Find<TQorPage>(read.get(), "Page1");
    EXPECT_EQ(page->Order(), 2);
    EXPECT_EQ(page->PageName(), "");
    // CommaText puts double quotes round entries that contain spaces.
    EXPECT_EQ(page->NoDsgList()->CommaText(), "\"Source A\",\"Source B\"");
    auto* readGroup = Find<TQorGroup>(read.get(), "Group1");
    EXPECT_EQ(readGroup->Level(), 3);
    // GroupName is empty after reading, just as PageName is.
    EXPECT_EQ(readGroup->GroupName(), "");
    EXPECT_EQ(Find<TQorVar>(read.get(), "Var1")->Id(), vidDateTimeVar);
    EXPECT_TRUE(Find<TQorLevel>(read.get(), "DetailLevel")->IsHeader());
}

TEST_F(QorRepStream, LegacyAndCaseInsensitiveValuesAreRead)
{
    // The data sets the legacy values name are there, so that taking them would show.
    RegisterClass<TMemDataSet>();
    TFormPtr form = ReadForm(QStringLiteral("object Form1: TForm\n"
                                            "  object Table1: TMemDataSet\n"
                                            "  end\n"
                                            "  object Table2: TMemDataSet\n"
                                            "  end\n"
                                            "  object Report1: TQorReport\n"
                                            "    object Page1: TQorGrouppage\n"
                                            "      DataSet = Table1\n"
                                            "      NoDsgList = ()\n"
                                            "      object Sub1: TQorSubDataBand\n"
                                            "        DataSet = Table2\n"
                                            "      end\n"
                                            "      object Var1: TQorVar\n"
                                            "        ID = VIDDBVAR\n"
                                            "        AutoVar = True\n"
                                            "      end\n"
                                            "    end\n"
                                            "  end\n"
                                            "end\n"));
    auto* var = Find<TQorVar>(form.get(), "Var1");
    // The ID value is matched without regard to case.
    EXPECT_EQ(var->Id(), vidDBVar);
    EXPECT_TRUE(var->AutoVar());
    // An empty parenthesised list reads as a list with no entries.
    EXPECT_EQ(Find<TQorPage>(form.get(), "Page1")->NoDsgList()->Count(), 0);
    // DataSet lines are accepted when reading, but their value is kept neither as a data set nor
    // as a data source.
    EXPECT_EQ(Find<TQorPage>(form.get(), "Page1")->DataSet(), nullptr) << "the stored data set is dropped";
    EXPECT_EQ(Find<TQorSubDataBand>(form.get(), "Sub1")->DataSource(), nullptr);
    EXPECT_EQ(Find<TQorSubDataBand>(form.get(), "Sub1")->DataSet(), nullptr);
    const QString text = WriteComponentText(form.get());
    // Nothing dropped when reading comes back when writing, and the ID is written in its own
    // spelling.
    EXPECT_FALSE(text.contains(QStringLiteral(" DataSet = "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ID = vidDBVar"))) << text.toStdString();
}

TEST_F(QorRepStream, DesignedPagesPutTheBandsReadIntoPrintOrder)
{
    // The Head, Detail, Foot, PageHead and PageFoot lines fill the page's band slots by name,
    // while the band objects themselves appear in reverse of print order.
    const QString text = QStringLiteral("object Form1: TForm\n"
                                        "  object Report1: TQorReport\n"
                                        "    object Page1: TQorGrouppage\n"
                                        "      Head = Head\n"
                                        "      Detail = Detail\n"
                                        "      Foot = Foot\n"
                                        "      PageHead = PageHead\n"
                                        "      PageFoot = PageFoot\n"
                                        "      object Foot: TQorBand\n      end\n"
                                        "      object PageFoot: TQorBand\n      end\n"
                                        "      object Detail: TQorBand\n      end\n"
                                        "      object PageHead: TQorBand\n      end\n"
                                        "      object Head: TQorBand\n      end\n"
                                        "    end\n"
                                        "  end\n"
                                        "end\n");
    // The same text is read once in design mode and once not; only the design-mode read puts the
    // bands into print order, and otherwise they stay in read order.
    for (const bool designing : {true, false}) {
        TFormPtr form = NewForm(designing);
        ReadComponentText(text, form.get());
        EXPECT_EQ(Names(Find<TQorPage>(form.get(), "Page1")->Bands()),
            designing ? "Head PageHead Detail PageFoot Foot" : "Foot PageFoot Detail PageHead Head")
            << designing;
    }
}

TEST_F(QorRepStream, MalformedReportNamesTheProblemAndLineAndFreesWhatWasRead)
{
    const QString head = QStringLiteral("object Form1: TForm\n"
                                        "  object Report1: TQorReport\n"
                                        "    object Page1: TQorGrouppage\n"
                                        "      object Detail: TQorBand\n");
    struct Case {
        const char* what;
        const char* body;
        const char* message;
    } cases[] = {
        {"unknown class", "      end\n      object Band9: TQorNoSuchBand\n      end\n",
            "Class TQorNoSuchBand not found on line 6"},
        {"band attached to itself", "      end\n      object Sub1: TQorSubBand\n        Band = Sub1\n      end\n",
            "Invalid property value for Sub1.Band: Band Sub1 cannot be attached to itself on line 7"},
        {"bands attached in a loop",
            "      end\n      object Sub1: TQorSubBand\n        Band = Sub2\n      end\n"
            "      object Sub2: TQorSubBand\n        Band = Sub1\n      end\n",
            "Invalid property value for Sub2.Band: Band Sub2 cannot be attached to Sub1, which is attached to it on "
            "line 10"},
        {"missing level", "        Updatelevel = NoLevel\n      end\n",
            "Unresolved reference to NoLevel in Detail.Updatelevel on line 5"},
        {"level of the wrong class", "        Updatelevel = Page1\n      end\n",
            "Invalid property value for Detail.Updatelevel on line 5"},
        {"group level of the wrong type", "      end\n      object Group1: TQorGroup\n        Level = 'x'\n      end\n",
            "Invalid property value for Group1.Level on line 7"},
        {"order of the wrong type", "      end\n      object Sub1: TQorSubBand\n        Order = 1.5\n      end\n",
            "Invalid property value for Sub1.Order on line 7"},
        {"variable kind of the wrong type",
            "      end\n      object Var1: TQorVar\n        ID = 'vidDBVar'\n      end\n",
            "Invalid property value for Var1.ID on line 7"},
        {"unknown variable kind", "      end\n      object Var1: TQorVar\n        ID = vidNothing\n      end\n",
            "Cannot find vidNothing in TQorVarId on line 7"},
        // The reader names no line for what a component's own parent change raises.
        {"label outside a band", "      end\n      object Label1: TQorLabel\n      end\n",
            "TQorGrouppage cannot be the parent of TQorLabel"},
    };
    for (const auto& c : cases) {
        // Closing lines are appended to each body to complete the form text.
        const QString text = head + QString::fromLatin1(c.body) + QStringLiteral("    end\n  end\nend\n");
        TFormPtr form = NewForm();
        // Stays "none" when nothing is raised, so a read that wrongly succeeds fails the message
        // check.
        QString message = QStringLiteral("none");
        try {
            ReadComponentText(text, form.get());
        } catch (const Exception& e) {
            message = e.Message();
        }
        EXPECT_EQ(message, QString::fromLatin1(c.message)) << c.what;
        // Everything read before the error is freed: no component and no control remains on the
        // form.
        EXPECT_EQ(form->ComponentCount(), 0) << c.what;
        EXPECT_EQ(form->ControlCount(), 0) << c.what;
    }
}

} // namespace

namespace {

TEST_F(QorRepStream, BandsAndLabelsWithFontsOfTheirOwnTakeTheReportResolutionWhenRead)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    auto* label = Make<TQorLabel>(form.get(), r.Detail, "Label1");
    // The page, a band and a label each get a font of their own at -16 pixels, so each is written
    // with its own font values.
    for (TControl* c : std::initializer_list<TControl*>{r.Page, r.Detail, label}) {
        c->SetParentFont(false);
        c->Font()->SetHeight(-16);
    }
    // A report resolution of 120, unlike the default 96, makes it visible which fonts take their
    // resolution from the report.
    r.Report->SetPixelsPerInchR(120);
    TFormPtr read = ReadForm(WriteComponentText(form.get()));
    ASSERT_EQ(Find<TQorReport>(read.get(), "Report1")->PixelsPerInch(), 120);
    for (const char* name : {"Page1", "Detail", "Label1"}) {
        const TFont* font = Find<TControl>(read.get(), name)->Font();
        EXPECT_EQ(font->PixelsPerInch(), 120) << name;
        // The height stays -16: the font takes the report's resolution without its pixel height
        // being rescaled.
        EXPECT_EQ(font->Height(), -16) << name;
    }
    // A band with its parent's font keeps it as it is.
    EXPECT_TRUE(Find<TQorBand>(read.get(), "Head")->ParentFont());
    // Its font stays at 96 rather than taking the report's 120.
    EXPECT_EQ(Find<TQorBand>(read.get(), "Head")->Font()->PixelsPerInch(), 96);
}

} // namespace
