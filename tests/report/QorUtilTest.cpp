/*
 * Tests the report utility helpers: TQorUnitMaster unit conversions, the text helpers that strip a
 * prefix or make an identifier, the space-only empty and right-trim checks, and the functions that
 * name a component within its owner. The conversion and text tests run from tables. Each row is
 * tagged with SCOPED_TRACE or a streamed message, so a failure names its input. The naming tests
 * share a fixture whose Form owns every component that Add creates, so names already in use are
 * visible to the function under test.
 */
#include "report/QorUtil.h"

#include "platform/classes/Component.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using TConversion = double (TQorUnitMaster::*)(double, TQorUnits);

// One row of the conversion table: Name labels the trace, Convert is the member under test, and
// Value in Unit must give Expected.
struct TConversionCase {
    const char* Name;
    TConversion Convert;
    double Value;
    TQorUnits Unit;
    double Expected;
};

// A unit value outside the three named ones; every conversion row and UnitToUnit row that uses it
// expects 0.
const TQorUnits NoUnit = static_cast<TQorUnits>(3);

TEST(QorUnitMaster, ConvertsBetweenInchesMillimetresAndCentimetres)
{
    // ToXx converts Value from Unit into Xx, and XxTo converts from Xx into Unit. For example,
    // ToIn(254, unitMiliMeters) is 254 / 25.4 = 10 inches, while InTo(2, unitMiliMeters) is 2 *
    // 25.4 = 50.8 mm.
    const TConversionCase cases[] = {
        {"ToIn", &TQorUnitMaster::ToIn, 254, unitInches, 254},
        {"ToIn", &TQorUnitMaster::ToIn, 254, unitMiliMeters, 10},
        {"ToIn", &TQorUnitMaster::ToIn, 254, unitCentiMeters, 100},
        {"ToIn", &TQorUnitMaster::ToIn, 254, NoUnit, 0},
        {"ToMM", &TQorUnitMaster::ToMM, 2, unitInches, 50.8},
        {"ToMM", &TQorUnitMaster::ToMM, 2, unitMiliMeters, 2},
        {"ToMM", &TQorUnitMaster::ToMM, 2, unitCentiMeters, 20},
        {"ToMM", &TQorUnitMaster::ToMM, 2, NoUnit, 0},
        {"ToCM", &TQorUnitMaster::ToCM, 2, unitInches, 5.08},
        {"ToCM", &TQorUnitMaster::ToCM, 25, unitMiliMeters, 2.5},
        {"ToCM", &TQorUnitMaster::ToCM, 2, unitCentiMeters, 2},
        {"ToCM", &TQorUnitMaster::ToCM, 2, NoUnit, 0},
        {"InTo", &TQorUnitMaster::InTo, 2, unitInches, 2},
        {"InTo", &TQorUnitMaster::InTo, 2, unitMiliMeters, 50.8},
        {"InTo", &TQorUnitMaster::InTo, 2, unitCentiMeters, 5.08},
        {"InTo", &TQorUnitMaster::InTo, 2, NoUnit, 0},
        {"MMTo", &TQorUnitMaster::MMTo, 254, unitInches, 10},
        {"MMTo", &TQorUnitMaster::MMTo, 7, unitMiliMeters, 7},
        {"MMTo", &TQorUnitMaster::MMTo, 25, unitCentiMeters, 2.5},
        {"MMTo", &TQorUnitMaster::MMTo, 25, NoUnit, 0},
        {"CMTo", &TQorUnitMaster::CMTo, 254, unitInches, 100},
        {"CMTo", &TQorUnitMaster::CMTo, 2.5, unitMiliMeters, 25},
        {"CMTo", &TQorUnitMaster::CMTo, 3, unitCentiMeters, 3},
        {"CMTo", &TQorUnitMaster::CMTo, 3, NoUnit, 0},
    };
    TQorUnitMaster master;
    for (const TConversionCase& c : cases) {
        // All rows share one EXPECT, so the trace adds the member name, value and unit ordinal to
        // any failure.
        SCOPED_TRACE(testing::Message() << c.Name << "(" << c.Value << ", " << int(c.Unit) << ")");
        // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place, so factors such
        // as 25.4 and 2.54 need not round exactly.
        EXPECT_DOUBLE_EQ((master.*c.Convert)(c.Value, c.Unit), c.Expected);
    }
}

TEST(QorUnitMaster, EveryConversionIsUndoneByItsInverse)
{
    TQorUnitMaster master;
    for (const TQorUnits unit : {unitInches, unitMiliMeters, unitCentiMeters}) {
        SCOPED_TRACE(int(unit));
        // A round trip through each named unit must give 3.7 back. NoUnit is left out because it
        // maps to 0 and cannot be undone.
        EXPECT_DOUBLE_EQ(master.InTo(master.ToIn(3.7, unit), unit), 3.7);
        EXPECT_DOUBLE_EQ(master.MMTo(master.ToMM(3.7, unit), unit), 3.7);
        EXPECT_DOUBLE_EQ(master.CMTo(master.ToCM(3.7, unit), unit), 3.7);
    }
}

struct TUnitToUnitCase {
    double Value;
    TQorUnits From;
    TQorUnits To;
    double Expected;
};

// UnitToUnit is static and converts From into To directly: 5 mm gives 0.5 cm and 2.54 cm gives 1
// inch. NoUnit on either side gives 0.
TEST(QorUnitMaster, UnitToUnit)
{
    const TUnitToUnitCase cases[] = {
        {1, unitInches, unitMiliMeters, 25.4},
        {1, unitInches, unitCentiMeters, 2.54},
        {1, unitInches, unitInches, 1},
        {25.4, unitMiliMeters, unitInches, 1},
        {5, unitMiliMeters, unitCentiMeters, 0.5},
        {10, unitCentiMeters, unitMiliMeters, 100},
        {2.54, unitCentiMeters, unitInches, 1},
        {4, unitCentiMeters, unitCentiMeters, 4},
        {1, NoUnit, unitInches, 0},
        {1, unitInches, NoUnit, 0},
    };
    for (const TUnitToUnitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Value << " " << int(c.From) << "->" << int(c.To));
        EXPECT_DOUBLE_EQ(TQorUnitMaster::UnitToUnit(c.Value, c.From, c.To), c.Expected);
    }
}

struct TTextCase {
    QString Input;
    QString Expected;
};

TEST(QorUtil, StripFirst)
{
    // tqorBand and TQorX lose their whole prefix, while TQOR only loses its T. Table1 gives able1,
    // so a single leading T or t goes even before a capital-less word. A lone T or t, the empty
    // string and names that do not start with T stay as they are.
    const TTextCase cases[] = {
        // clang-format off
        {"TQorGroup", "Group"}, {"tqorBand", "Band"}, {"TQorX", "X"},   {"TQOR", "QOR"},
        {"Table1", "able1"},    {"tLabel", "Label"},  {"Tt", "t"},      {"T", "T"},
        {"t", "t"},             {"", ""},             {"Label1", "Label1"}, {"QorT", "QorT"},
        // clang-format on
    };
    for (const TTextCase& c : cases)
        EXPECT_EQ(QorStripFirst(c.Input), c.Expected) << c.Input.toStdString();
}

struct TIdentCase {
    QString Input;
    bool Strip;
    QString Expected;
};

TEST(QorUtil, MakeValidIDent)
{
    // Each character that cannot stand in an identifier becomes an underscore, and so does a
    // leading digit; each non-ASCII letter also becomes one, so Größe gives Gr__e. With Strip the
    // prefix goes first: T1 becomes 1 and then _.
    const TIdentCase cases[] = {
        {"1st page", false, "_st_page"},
        {"TQorDataSourceGuide", true, "DataSourceGuide"},
        {"TQorDataSourceGuide", false, "TQorDataSourceGuide"},
        {"Total (sum)", false, "Total__sum_"},
        {QStringLiteral("Gr\u00f6\u00dfe"), false, "Gr__e"},
        {"_a1", false, "_a1"},
        {"T1", true, "_"},
        {"9", false, "_"},
        {"", true, ""},
    };
    for (const TIdentCase& c : cases)
        EXPECT_EQ(QorMakeValidIDent(c.Input, c.Strip), c.Expected) << c.Input.toStdString();
}

TEST(QorUtil, EmptyAndRightTrimCountOnlySpaces)
{
    EXPECT_TRUE(QorEmpty(QString()));
    EXPECT_TRUE(QorEmpty(QStringLiteral("   ")));
    // A tab does not count as a space here, so a tab-only string is not empty.
    EXPECT_FALSE(QorEmpty(QStringLiteral("\t")));
    EXPECT_FALSE(QorEmpty(QStringLiteral("  x ")));

    const QString body = QString(290, u'x');
    // Only trailing spaces go: inner spaces, a trailing tab and leading spaces stay, and an
    // all-space string trims to a null QString.
    EXPECT_EQ(QorRightTrim(body + QString(10, u' ')), body);
    EXPECT_EQ(QorRightTrim(QStringLiteral("     ")), QString());
    EXPECT_EQ(QorRightTrim(QStringLiteral("a  b  ")), QStringLiteral("a  b"));
    EXPECT_EQ(QorRightTrim(QStringLiteral("a\t")), QStringLiteral("a\t"));
    EXPECT_EQ(QorRightTrim(QStringLiteral("  a")), QStringLiteral("  a"));
    EXPECT_EQ(QorRightTrim(QString()), QString());
}

class QorNaming : public ::testing::Test {
protected:
    // Makes a component owned by Form and names it only when a name is given, so later components
    // see the names already in use.
    TComponent* Add(const QString& name)
    {
        auto* c = new TComponent(Form.get());
        if (!name.isEmpty())
            c->SetName(name);
        return c;
    }

    std::unique_ptr<TComponent> Form = std::make_unique<TComponent>(nullptr);
};

TEST_F(QorNaming, SetComponentNameTellsWhetherTheNameWasSet)
{
    Add(QStringLiteral("Taken"));
    TComponent* c = Add(QStringLiteral("Old"));
    // Blank, null and non-identifier names are refused without raising. So is a name that another
    // component of the same owner holds in different case.
    EXPECT_FALSE(QorSetComponentName(c, QStringLiteral("   ")));
    EXPECT_FALSE(QorSetComponentName(c, QString()));
    EXPECT_FALSE(QorSetComponentName(c, QStringLiteral("1abc")));
    EXPECT_FALSE(QorSetComponentName(c, QStringLiteral("taken")));
    EXPECT_EQ(c->Name(), QStringLiteral("Old"));
    EXPECT_TRUE(QorSetComponentName(c, QStringLiteral("NewName")));
    EXPECT_EQ(c->Name(), QStringLiteral("NewName"));
    EXPECT_THROW(QorSetComponentName(nullptr, QStringLiteral("A")), EInvalidArgument);
}

TEST_F(QorNaming, AutoSetNumbersPastTakenNames)
{
    Add(QStringLiteral("ReportPage"));
    Add(QStringLiteral("ReportPage1"));
    TComponent* page = Add(QString());
    // ReportPage and ReportPage1 are in use, so the first number past them is 2.
    EXPECT_TRUE(QorAutoSetComponentName(page, QStringLiteral("ReportPage"), false));
    EXPECT_EQ(page->Name(), QStringLiteral("ReportPage2"));

    TComponent* first = Add(QString());
    TComponent* second = Add(QString());
    // Strip removes TQor before numbering, so the second component of the same base gets
    // DataSourceGuide1.
    EXPECT_TRUE(QorAutoSetComponentName(first, QStringLiteral("TQorDataSourceGuide"), true));
    EXPECT_TRUE(QorAutoSetComponentName(second, QStringLiteral("TQorDataSourceGuide"), true));
    EXPECT_EQ(first->Name(), QStringLiteral("DataSourceGuide"));
    EXPECT_EQ(second->Name(), QStringLiteral("DataSourceGuide1"));

    TComponent* band = Add(QString());
    // A base that is not an identifier is first made into one, as QorMakeValidIDent does.
    EXPECT_TRUE(QorAutoSetComponentName(band, QStringLiteral("1st band"), false));
    EXPECT_EQ(band->Name(), QStringLiteral("_st_band"));
}

TEST_F(QorNaming, AutoSetFindsTheLastFreeNumber)
{
    // Band and Band1 to Band19 are taken.
    Add(QStringLiteral("Band"));
    // Nineteen numbered names plus the bare base fill every name up to Band19.
    for (int i = 1; i < 20; ++i)
        Add(QStringLiteral("Band%1").arg(i));
    TComponent* c = Add(QString());
    EXPECT_TRUE(QorAutoSetComponentName(c, QStringLiteral("Band"), false));
    EXPECT_EQ(c->Name(), QStringLiteral("Band20"));
}

TEST_F(QorNaming, AutoSetWithBlankNameLeavesTheComponentUnnamed)
{
    TComponent* c = Add(QString());
    // A blank base leaves nothing to number, so the call returns false with or without stripping.
    EXPECT_FALSE(QorAutoSetComponentName(c, QStringLiteral("    "), false));
    EXPECT_FALSE(QorAutoSetComponentName(c, QString(), true));
    EXPECT_EQ(c->Name(), QString());
    EXPECT_THROW(QorAutoSetComponentName(nullptr, QStringLiteral("A"), false), EInvalidArgument);
}

TEST_F(QorNaming, AutoSetWithoutOwner)
{
    TComponent loose(nullptr);
    // With no owner there are no siblings to clash with, so the stripped base is taken without a
    // number.
    EXPECT_TRUE(QorAutoSetComponentName(&loose, QStringLiteral("TQorBand"), true));
    EXPECT_EQ(loose.Name(), QStringLiteral("Band"));
}

// A component that refuses every name, as an inherited one does.
class TRefusesNames : public TComponent {
public:
    using TComponent::TComponent;
    // Counts each attempt before refusing, so the test can check how many names were tried.
    void SetName(const QString&) override
    {
        ++Tries;
        throw EComponentError(QStringLiteral("Cannot rename an inherited component"));
    }
    int Tries = 0;
};

TEST_F(QorNaming, AutoSetGivesUpOnAComponentThatRefusesEveryName)
{
    // Five unnamed siblings plus the refusing component give the owner a count of 6, which bounds
    // the numbering.
    for (int i = 0; i < 5; ++i)
        Add(QString());
    auto* c = new TRefusesNames(Form.get());
    try {
        QorAutoSetComponentName(c, QStringLiteral("Label"), false);
        ADD_FAILURE() << "a component that takes no name raises";
    } catch (const EComponentError& e) {
        // The message names the class and the range of names tried, from the bare base to the
        // highest number.
        EXPECT_EQ(e.Message(), "Cannot name the new TComponent: it takes none of the names Label to Label7");
    }
    // The base and the numbers 1 to the owner's component count (6) + 1.
    EXPECT_EQ(c->Tries, 8);
    EXPECT_EQ(c->Name(), QString());
}

} // namespace
