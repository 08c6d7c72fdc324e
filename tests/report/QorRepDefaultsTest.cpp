/*
 * Checks the state that report components start in, before any designer or stream touches them.
 * The first test walks a table of published properties. It makes each class by its registered name
 * and turns each value into text with PropText. It also checks whether a form writer would leave
 * the value out. The second test reads, through accessors, the fields that no published property
 * exposes. These objects are built bare on a new form, with no report wiring unless MakeReport
 * supplies it.
 */
#include "tests/report/QorRepFixture.h"

#include "platform/classes/TypInfo.h"

#include <gtest/gtest.h>

namespace {

// Adds nothing to QorRepTest, so these tests get that fixture's setup unchanged.
class QorRepDefaults : public QorRepTest {};

// A published value as text: names for enumerations and booleans, "nil" for empty
// references and events, "object" for owned sub-objects.
QString PropText(const TObject* obj, const TPropInfo& prop)
{
    // Each property kind is turned into the text the table stores, so rows can be compared as
    // plain strings.
    switch (prop.Kind) {
    case pkInteger:
    case pkInt64: return QString::number(prop.GetOrd(*obj));
    case pkEnumeration:
    // Booleans go through their enumeration type as well, so they come out as the names the table
    // lists, such as False and True.
    case pkBoolean: return GetEnumName(*prop.EnumType, int(prop.GetOrd(*obj)));
    case pkFloat: return QString::number(prop.GetFloat(*obj));
    // Strings are wrapped in single quotes, so an empty string reads '' and a single space reads '
    // ', which tells BandName from Caption.
    case pkString: return QLatin1Char('\'') + prop.GetStr(*obj) + QLatin1Char('\'');
    case pkComponent: {
        // A reference that is set but not a TComponent also prints nil, because the cast fails.
        const auto* c = dynamic_cast<const TComponent*>(prop.GetObj(*obj));
        return c ? c->Name() : QStringLiteral("nil");
    }
    // Owned sub-objects only report that they exist; their own values are checked in the rows
    // under their class.
    case pkPersistent: return prop.GetObj(*obj) ? QStringLiteral("object") : QStringLiteral("nil");
    case pkMethod: {
        // An event with no handler has an empty method name and reads nil.
        const QString name = prop.GetMethodName(*obj);
        return name.isEmpty() ? QStringLiteral("nil") : name;
    }
    // Sets and string lists are not turned into text; they fall through to "?", which no table row
    // expects.
    case pkSet:
    case pkStrings: break;
    }
    return QStringLiteral("?");
}

// Each row fails with its class and property named, so one bad default points straight at its row.
TEST_F(QorRepDefaults, EveryPublishedPropertyStartsAtItsDefault)
{
    // Class, property, value after construction, whether the value is left out of a
    // form file (its declared default); sub-objects count as written, their own values
    // are in the table under their class.
    struct Case {
        const char* cls;
        const char* prop;
        const char* value;
        bool omitted;
    } cases[] = {
        {"TQorReport", "Minimized", "False", false},
        {"TQorReport", "Prompt", "True", false},
        {"TQorReport", "AutoRun", "False", false},
        {"TQorReport", "OnPromptPrint", "nil", true},
        {"TQorReport", "OnBeforePrint", "nil", true},
        {"TQorReport", "OnAfterPrint", "nil", true},
        {"TQorReport", "SuppressStatus", "False", false},
        {"TQorReport", "Visible", "False", false},
        {"TQorReport", "Width", "400", false},
        {"TQorReport", "Height", "200", false},
        {"TQorGrouppage", "TwoPass", "False", true},
        {"TQorGrouppage", "ClipLabels", "False", false},
        {"TQorGrouppage", "PageSetup", "object", false},
        {"TQorGrouppage", "BorderType", "btNone", false},
        {"TQorGrouppage", "Color", "16777215", false},
        {"TQorGrouppage", "ParentColor", "False", false},
        {"TQorGrouppage", "ParentFont", "True", true},
        {"TQorGrouppage", "OutputType", "otNormal", true},
        {"TQorGrouppage", "OnPreview", "nil", true},
        {"TQorGrouppage", "OnUpdateStatus", "nil", true},
        {"TQorGrouppage", "KemFileName", "''", false},
        {"TQorGrouppage", "Description", "''", false},
        {"TQorGrouppage", "CloseDataSet", "False", false},
        {"TQorGrouppage", "DataRange", "drAllRecords", false},
        {"TQorGrouppage", "OnDataStart", "nil", true},
        {"TQorGrouppage", "OnDataSkip", "nil", true},
        {"TQorGrouppage", "OnDataFinish", "nil", true},
        {"TQorGrouppage", "OnDataFilter", "nil", true},
        {"TQorGrouppage", "OmitLastPgFt", "False", false},
        {"TQorGrouppage", "Head", "nil", true},
        {"TQorGrouppage", "Detail", "nil", true},
        {"TQorGrouppage", "Foot", "nil", true},
        {"TQorGrouppage", "PageHead", "nil", true},
        {"TQorGrouppage", "PageFoot", "nil", true},
        {"TQorGrouppage", "RtfFile", "''", false},
        {"TQorGrouppage", "DataSource", "nil", true},
        {"TQorGrouppage", "CloseDataSources", "True", true},
        {"TQorGrouppage", "NoDataQuit", "False", true},
        {"TQorGrouppage", "OnNoData", "nil", true},
        {"TQorGrouppage", "NoRecordCount", "False", true},
        {"TQorGrouppage", "OnNewPage", "nil", true},
        {"TQorGrouppage", "OnBeforeNewPage", "nil", true},
        {"TQorGrouppage", "OnAfterDataSkip", "nil", true},
        {"TQorGrouppage", "GroupPageBreaks", "False", true},
        {"TQorBand", "Visible", "True", false},
        {"TQorBand", "Stretch", "False", false},
        {"TQorBand", "BandName", "''", false},
        {"TQorBand", "Updatelevel", "nil", true},
        {"TQorBand", "OnPrintWhen", "nil", true},
        {"TQorBand", "NewPage", "False", false},
        {"TQorBand", "NewPageRepeat", "False", false},
        {"TQorBand", "BorderType", "btNone", false},
        {"TQorBand", "ReserveSpace", "object", false},
        {"TQorBand", "OnBeforePrint", "nil", true},
        {"TQorBand", "OnAfterPrint", "nil", true},
        {"TQorBand", "KeepTogether", "False", false},
        {"TQorBand", "Shade", "spNone", false},
        {"TQorBand", "ParentColor", "True", false},
        {"TQorBand", "ParentFont", "True", true},
        {"TQorBand", "Caption", "' '", false},
        {"TQorReserveSpace", "Band", "nil", true},
        {"TQorReserveSpace", "BandCount", "1", true},
        {"TQorReserveSpace", "Space", "0", true},
        {"TQorSubBand", "Band", "nil", true},
        {"TQorSubBand", "Order", "0", true},
        {"TQorSubBand", "Above", "False", false},
        {"TQorOverlayBand", "Band", "nil", true},
        {"TQorOverlayBand", "Order", "0", true},
        {"TQorOverlayBand", "First", "True", true},
        {"TQorOverlayBand", "TopOffset", "0", true},
        {"TQorOverlayBand", "LeftOffset", "0", true},
        {"TQorOverlayBand", "UseMargins", "True", true},
        {"TQorSubDataBand", "Band", "nil", true},
        {"TQorSubDataBand", "Order", "0", true},
        {"TQorSubDataBand", "DataSource", "nil", true},
        {"TQorSubDataBand", "DataRange", "drAllRecords", false},
        {"TQorSubDataBand", "CloseDataSet", "False", false},
        {"TQorSubDataBand", "OnDataStart", "nil", true},
        {"TQorSubDataBand", "OnDataSkip", "nil", true},
        {"TQorSubDataBand", "OnDataFinish", "nil", true},
        {"TQorSubDataBand", "OnAfterDataSkip", "nil", true},
        {"TQorSubDataBand", "OnDataFilter", "nil", true},
        {"TQorDataHeadBand", "Band", "nil", true},
        {"TQorDataFootBand", "Band", "nil", true},
        {"TQorGroup", "Variable", "nil", true},
        {"TQorGroup", "Header", "nil", true},
        {"TQorGroup", "Footer", "nil", true},
        {"TQorGroup", "OnCheckBroken", "nil", true},
        {"TQorGroup", "Width", "0", false},
        {"TQorLevel", "Visible", "True", true},
        {"TQorVar", "UpdateLevel", "nil", true},
        {"TQorVar", "Visible", "False", false},
        {"TQorDataSourceGuide", "CreateVariables", "True", false},
        {"TQorDataSourceGuide", "UpdateLevel", "nil", true},
        {"TQorDataSourceGuide", "DataSource", "nil", true},
        {"TQorLabel", "LabelPrintWhen", "nil", true},
        {"TQorLabel", "OnBeforePrint", "nil", true},
        {"TQorLabel", "OnAfterPrint", "nil", true},
        {"TQorLabel", "Row", "0", true},
        {"TQorLabel", "RtfPrint", "True", true},
        {"TQorLabel", "Width", "65", false},
        {"TQorLabel", "Height", "17", false},
    };
    // A fresh form owns every object the loop makes, so they are freed with the form.
    TFormPtr form = NewForm();
    // This band becomes the owner of TQorReserveSpace, which is built directly instead of through
    // the class registry.
    auto* owner = new TQorBand(form.get());
    for (const auto& c : cases) {
        const QString cls = QString::fromLatin1(c.cls);
        // Every class except TQorReserveSpace is looked up by its registered name and created with
        // the form as owner.
        TObjectPtr<TObject> made(cls == "TQorReserveSpace" ? static_cast<TObject*>(new TQorReserveSpace(owner))
                                                           : FindClass(cls).CreateInstance(form.get()));
        const TPropInfo* prop = GetPropInfo(made.get(), QString::fromLatin1(c.prop));
        // ASSERT ends the test at the first property the class does not publish, since the lines
        // below dereference it.
        ASSERT_NE(prop, nullptr) << c.cls << "." << c.prop;
        EXPECT_EQ(PropText(made.get(), *prop), QString::fromLatin1(c.value)) << c.cls << "." << c.prop;
        // A value counts as left out when it is not stored at all or equals its declared default.
        // TwoPass False is left out, but ClipLabels False is written, because only TwoPass
        // declares False as its default.
        EXPECT_EQ(!prop->IsStored(*made) || prop->IsDefaultValue(*made), c.omitted) << c.cls << "." << c.prop;
    }
}

// These fields have no published property, so the table above cannot reach them; each one is read
// through its accessor.
TEST_F(QorRepDefaults, FieldsWithoutPublishedPropertiesStartAsTheModelSays)
{
    TFormPtr form = NewForm();
    // MakeReport gives a report whose bands are wired to it, unlike the loose objects built below.
    TReportParts r = MakeReport(form.get());
    auto* report = new TQorReport(form.get());
    // The saved size is 800 by 400, while the published Width and Height start at 400 and 200. The
    // design tests show these fields holding the expanded bounds while a report is minimized.
    EXPECT_EQ(report->SWidth(), 800);
    EXPECT_EQ(report->SHeight(), 400);
    EXPECT_EQ(report->SAlign(), alNone);
    EXPECT_EQ(report->Version(), vKEM1_0);
    EXPECT_EQ(report->Pages(), nullptr);
    EXPECT_EQ(report->Page(), nullptr);
    EXPECT_EQ(report->RepDesign(), nullptr);
    EXPECT_FALSE(report->Printing());
    EXPECT_FALSE(report->DesignPreview());

    auto* page = new TQorGrouppage(form.get());
    EXPECT_EQ(page->Report(), nullptr);
    EXPECT_EQ(page->Bands(), nullptr);
    EXPECT_EQ(page->BandHeads(), nullptr);
    EXPECT_EQ(page->Labels(), nullptr);
    EXPECT_EQ(page->Groups(), nullptr);
    EXPECT_EQ(page->Levels(), nullptr);
    EXPECT_EQ(page->DataSourceList(), nullptr);
    // Nine inches at 96 pixels per inch, which is 864 pixels.
    EXPECT_EQ(page->Width(), 9 * 96);
    EXPECT_EQ(page->Height(), 400);
    EXPECT_EQ(page->StartDateTime(), Date());
    EXPECT_EQ(page->Units(), unitInches);
    // The page setup points back to the page that made it, even with no report around it.
    EXPECT_EQ(page->PageSetup()->Page(), page);
    EXPECT_TRUE(page->LetUpdateDataList());
    EXPECT_EQ(page->NoDsgList()->Count(), 0);
    EXPECT_EQ(page->FullDSNames()->Count(), 0);

    auto* band = new TQorBand(form.get());
    EXPECT_EQ(band->Labels(), nullptr);
    EXPECT_EQ(band->Page(), nullptr);
    EXPECT_EQ(band->Band(), nullptr);
    // A plain band is its own main band, while a sub-band starts with none (checked just below).
    EXPECT_EQ(band->MainBand(), band);
    // Each band owns a reserve-space object that reserves nothing at first.
    EXPECT_EQ(band->ReserveSpace()->Owner(), band);
    EXPECT_EQ(band->ReserveSpace()->Reserve(), 0);
    EXPECT_EQ(band->PixelsPerInch(), 96);
    EXPECT_EQ(band->Report(), nullptr);
    EXPECT_EQ((new TQorSubBand(form.get()))->MainBand(), nullptr);
    // A band's Report is nil when the band is built alone, and is the report only when MakeReport
    // has wired it.
    EXPECT_EQ(r.Detail->Report(), r.Report);

    auto* group = new TQorGroup(form.get());
    EXPECT_EQ(group->Level(), 0);
    EXPECT_EQ(group->GroupName(), "");
    EXPECT_FALSE(group->Broken());

    auto* var = new TQorVar(form.get());
    // A plain variable is abstract, of unknown type, never updated, and active but not yet
    // initialized or running.
    EXPECT_EQ(var->Id(), vidAbstract);
    EXPECT_EQ(var->DataType(), dtypeUnknown);
    EXPECT_EQ(var->UpdateMode(), umNoUpdate);
    EXPECT_TRUE(var->Active());
    EXPECT_FALSE(var->Initialized());
    EXPECT_FALSE(var->Running());
    EXPECT_FALSE(var->AutoVar());

    auto* level = new TQorLevel(form.get());
    EXPECT_EQ(level->Level(), 0);
    EXPECT_FALSE(level->IsHeader());
    EXPECT_EQ(level->Page(), nullptr);

    auto* label = new TQorLabel(form.get());
    // A new label is transparent, sits bottom-left, has a border margin of 2 and reads 96 pixels
    // per inch, as a band does.
    EXPECT_TRUE(label->Transparent());
    EXPECT_EQ(label->ClipType(), ctDefault);
    EXPECT_EQ(label->AlignVertical(), laBottom);
    EXPECT_EQ(label->AlignHorizontal(), laLeft);
    EXPECT_EQ(label->BorderMargin(), 2);
    EXPECT_TRUE(label->IsVisible());
    EXPECT_EQ(label->Page(), nullptr);
    EXPECT_EQ(label->PixelsPerInch(), 96);
}

} // namespace
