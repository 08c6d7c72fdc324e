/*
 * Checks what the report package's Register does. An observer records each registration call, and
 * the test compares them, in order, with a fixed list of readable lines. Further tests check the
 * palette page, class lookup by name with the no-icon flag, the editor that the registry picks for
 * each report property, and that every palette class has a distinct 24 x 24 glyph, drawn onto a
 * sheet saved for viewing. ClassNames, PropertyEditorName and Line turn registry records into
 * text.
 */
#include "QORREGTest.h"

#include "output/KemMeter.h"
#include "output/KemPrev.h"
#include "report/QorBtn.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/data/DataSource.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GlyphResources.h"
#include "tests/support/DesignScreenshots.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <map>

namespace {

// The classes' names in the given order, joined by blanks; empty for no classes.
QString ClassNames(const std::vector<const TClassInfo*>& classes)
{
    QStringList names;
    for (const TClassInfo* cls : classes)
        names << cls->ClassName();
    return names.join(QLatin1Char(' '));
}

// Names only the package's own editor classes. Any other editor prints "?", so an unexpected
// registration stands out in a failing comparison.
QString PropertyEditorName(TPropertyEditorClass editor)
{
    const std::map<TPropertyEditorClass, const char*> names{
        {PropertyEditorClass<TQorVarProperty>(), "TQorVarProperty"},
        {PropertyEditorClass<TQorTotalVarProperty>(), "TQorTotalVarProperty"},
        {PropertyEditorClass<TQorLevelProperty>(), "TQorLevelProperty"},
        {PropertyEditorClass<TQorTotalLevelProperty>(), "TQorTotalLevelProperty"},
        {PropertyEditorClass<TQorReadOnlySubProperty>(), "TQorReadOnlySubProperty"},
        {PropertyEditorClass<TQorDataSetProperty>(), "TQorDataSetProperty"},
        {PropertyEditorClass<TQorDataSourceDSGProperty>(), "TQorDataSourceDSGProperty"},
        {PropertyEditorClass<TQorReserveBandProperty>(), "TQorReserveBandProperty"},
    };
    const auto it = names.find(editor);
    return it == names.end() ? QStringLiteral("?") : QString::fromLatin1(it->second);
}

// One line per call: the routine, then what it was given.
QString Line(const TDesignRegistration& call)
{
    // Routines not matched below, such as RegisterNoIcon and RegisterClasses, fall through to the
    // last line, which prints the routine's name and its classes.
    if (call.Routine == QLatin1String("RegisterComponents"))
        return QStringLiteral("RegisterComponents %1: %2").arg(call.Page, ClassNames(call.Classes));
    // A null component class and an empty property name both print "any".
    if (call.Routine == QLatin1String("RegisterPropertyEditor"))
        return QStringLiteral("RegisterPropertyEditor %1 %2 %3: %4")
            .arg(call.PropertyType, call.ComponentClass ? call.ComponentClass->ClassName() : QStringLiteral("any"),
                call.PropertyName.isEmpty() ? QStringLiteral("any") : call.PropertyName,
                PropertyEditorName(call.PropertyEditor));
    // TQorGrouppageEditor is the only component editor named; any other prints "?".
    if (call.Routine == QLatin1String("RegisterComponentEditor"))
        return QStringLiteral("RegisterComponentEditor %1: %2")
            .arg(call.ComponentClass->ClassName(),
                call.ComponentEditor == ComponentEditorClass<TQorGrouppageEditor>()
                    ? QStringLiteral("TQorGrouppageEditor")
                    : QStringLiteral("?"));
    return QStringLiteral("%1: %2").arg(call.Routine, ClassNames(call.Classes));
}

class QorRegisterTest : public QorRegTest {};

} // namespace

TEST_F(QorRegisterTest, RegisterMakesItsCallsInOrder)
{
    QStringList calls;
    // Register already ran in SetUp. Only this second call is recorded, and the previous observer
    // is put back afterwards.
    const TDesignRegistrationObserver previous
        = SetDesignRegistrationObserver([&](const TDesignRegistration& call) { calls << Line(call); });
    Register();
    SetDesignRegistrationObserver(previous);

    // The same parts appear in both the RegisterNoIcon and the RegisterClasses lines.
    const QString parts = QStringLiteral("TQorTextLabel TQorGroup TQorPage TQorBand TQorSubBand TQorSubDataBand "
                                         "TQorGrouppage TQorDataSourceGuide TQorDataHeadBand TQorDataFootBand "
                                         "TQorOverlayBand");
    const QStringList expected{
        QStringLiteral("RegisterComponents KemReporter: TQorvarlabel TQorTotalvarLabel TQorLine TQorShape "
                       "TQorImageLabel TQorVerticalDivider TQorCheckLabel TQorBarCodeLabel TQorCustomLabel"),
        QStringLiteral("RegisterComponents KemReporter: TQorReportButton"),
        QStringLiteral("RegisterComponents KemReporter: TQorRichTextLabel"),
        QStringLiteral("RegisterComponents KemReporter: TQorReport"),
        QStringLiteral("RegisterNoIcon: ") + parts,
        QStringLiteral("RegisterClasses: ") + parts,
        QStringLiteral("RegisterPropertyEditor TDataSet TQorGrouppage any: TQorDataSetProperty"),
        QStringLiteral("RegisterPropertyEditor TDataSet TQorSubDataBand any: TQorDataSetProperty"),
        QStringLiteral("RegisterClasses: TQorLevel TQorExprVar TQorTotalvar TQorDateTimeVar TQorPageVar"),
        QStringLiteral("RegisterClasses: TQorDBVar"),
        QStringLiteral("RegisterNoIcon: TQorLevel TQorExprVar TQorTotalvar"),
        QStringLiteral("RegisterNoIcon: TQorDBVar"),
        QStringLiteral("RegisterComponentEditor TQorGrouppage: TQorGrouppageEditor"),
        QStringLiteral("RegisterPropertyEditor TQorVar any any: TQorVarProperty"),
        QStringLiteral("RegisterPropertyEditor TQorTotalvar any any: TQorTotalVarProperty"),
        QStringLiteral("RegisterPropertyEditor TQorLevel any any: TQorLevelProperty"),
        QStringLiteral("RegisterPropertyEditor TQorLevel TQorTotalvarLabel level: TQorTotalLevelProperty"),
        QStringLiteral("RegisterPropertyEditor TQorBand any any: TQorReadOnlySubProperty"),
        QStringLiteral("RegisterPropertyEditor TQorLevel TQorBand any: TQorReadOnlySubProperty"),
        QStringLiteral("RegisterPropertyEditor TCustomPanel TQorReserveSpace any: TQorReserveBandProperty"),
        QStringLiteral("RegisterPropertyEditor TDataSource TQorDataSourceGuide any: TQorDataSourceDSGProperty"),
        QStringLiteral("RegisterComponents KemReporter: TKemMeter"),
        QStringLiteral("RegisterComponents KemReporter: TKemPreview"),
    };
    // The whole list is compared, so an extra, missing or reordered call fails.
    EXPECT_EQ(calls, expected);
}

TEST_F(QorRegisterTest, ThePaletteHoldsTheReportComponentsAndTheOtherPartsAreKnownByName)
{
    // The palette order follows the order of the RegisterComponents calls in the previous test.
    EXPECT_EQ(ClassNames(PaletteClasses(QStringLiteral("KemReporter"))),
        QStringLiteral("TQorvarlabel TQorTotalvarLabel TQorLine TQorShape TQorImageLabel TQorVerticalDivider "
                       "TQorCheckLabel TQorBarCodeLabel TQorCustomLabel TQorReportButton TQorRichTextLabel TQorReport "
                       "TKemMeter TKemPreview"));
    struct TCase {
        const char* ClassName;
        bool NoIcon;
    };
    const TCase cases[] = {
        {"TQorTextLabel", true},
        {"TQorGroup", true},
        {"TQorPage", true},
        {"TQorBand", true},
        {"TQorSubBand", true},
        {"TQorSubDataBand", true},
        {"TQorGrouppage", true},
        {"TQorDataSourceGuide", true},
        {"TQorDataHeadBand", true},
        {"TQorDataFootBand", true},
        {"TQorOverlayBand", true},
        {"TQorLevel", true},
        {"TQorExprVar", true},
        {"TQorTotalvar", true},
        {"TQorDBVar", true},
        // Made by the page itself: streamed, but no component a developer adds.
        {"TQorDateTimeVar", false},
        {"TQorPageVar", false},
    };
    for (const TCase& c : cases) {
        const QString name = QString::fromLatin1(c.ClassName);
        // The class is looked up by name. ASSERT stops at the first class that is not found.
        const TClassInfo* cls = GetClass(name);
        ASSERT_NE(cls, nullptr) << c.ClassName;
        EXPECT_EQ(IsNoIconClass(*cls), c.NoIcon) << c.ClassName;
    }
}

// The inspector meets the editors through the registry: each report property gets its
// own, the nearer registration winning.
TEST_F(QorRegisterTest, EachReportPropertyFindsItsEditor)
{
    auto* report = Make<TQorReport>(Form, "Report1");
    auto* page = Make<TWatchedPage>(report, "Page1");
    auto* detail = Make<TQorBand>(page, "Detail");
    auto* var = Make<TQorExprVar>(page, "Amount");
    auto* total = Make<TQorTotalvar>(page, "TotalAmount");
    auto* group = Make<TQorGroup>(page, "Group1");
    auto* guide = Make<TQorDataSourceGuide>(page, "Guide1");
    auto* label = Make<TQorvarlabel>(detail, "VarLabel1");
    auto* totalLabel = Make<TQorTotalvarLabel>(detail, "TotalLabel1");
    auto* barCode = Make<TQorBarCodeLabel>(detail, "BarCode1");
    struct TCase {
        TPersistent* Instance;
        const char* Property;
        const char* Editor;
    };
    const TCase cases[] = {
        {label, "Variable", "TQorVarProperty"},
        {barCode, "Variable", "TQorVarProperty"},
        {group, "Variable", "TQorVarProperty"},
        {total, "Variable", "TQorVarProperty"},
        {totalLabel, "TotalVariable", "TQorTotalVarProperty"},
        {totalLabel, "Level", "TQorTotalLevelProperty"},
        {var, "UpdateLevel", "TQorLevelProperty"},
        {guide, "UpdateLevel", "TQorLevelProperty"},
        {detail, "Updatelevel", "TQorReadOnlySubProperty"},
        {page, "Detail", "TQorReadOnlySubProperty"},
        {group, "Header", "TQorReadOnlySubProperty"},
        {detail->ReserveSpace(), "Band", "TQorReserveBandProperty"},
        {guide, "DataSource", "TQorDataSourceDSGProperty"},
    };
    for (const TCase& c : cases) {
        const TPropInfo& prop = PropInfoOf(c.Instance, QString::fromLatin1(c.Property));
        // The registry picks between overlapping registrations. totalLabel.Level matches both the
        // TQorLevel editor for any class and the one for TQorTotalvarLabel with property "level",
        // and the test expects the latter. Detail's Updatelevel likewise expects the read-only
        // sub-property editor.
        EXPECT_EQ(PropertyEditorName(FindPropertyEditor(prop, c.Instance->ClassType())), QString::fromLatin1(c.Editor))
            << c.Instance->ClassType().ClassName().toStdString() << '.' << c.Property;
    }
}

// Every palette class and the text label have a 24 x 24 glyph of their own.
TEST_F(QorRegisterTest, PaletteClassesHaveGlyphsOfTheirOwn)
{
    // The 14 palette classes plus TQorTextLabel make 15.
    std::vector<const TClassInfo*> classes = PaletteClasses(QStringLiteral("KemReporter"));
    classes.push_back(&TQorTextLabel::StaticClass());
    ASSERT_EQ(classes.size(), 15u);
    QSet<QByteArray> pictures;
    // A sheet of all glyphs at four times their size, to look at.
    QImage sheet(int(classes.size()) * 104, 104, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int column = 0;
    for (const TClassInfo* cls : classes) {
        // Glyph resources are looked up by the upper-cased class name.
        const QString name = cls->ClassName().toUpper();
        ASSERT_TRUE(GlyphResourceExists(name)) << name.toStdString();
        TBitmap bitmap;
        LoadGlyphResource(bitmap, name, clWhite);
        EXPECT_EQ(bitmap.Width(), 24) << name.toStdString();
        EXPECT_EQ(bitmap.Height(), 24) << name.toStdString();
        const QImage image = bitmap.Image().convertToFormat(QImage::Format_RGB32);
        // Counts the non-white pixels of the 576. More than 24 are needed.
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += image.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_GT(drawn, 24) << name.toStdString() << " draws next to nothing";
        // The raw bytes serve as the key, so identical pictures collapse into one entry. A set of
        // fewer than 15 means two classes share a glyph.
        pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes())));
        painter.drawImage(QRect(column++ * 104 + 4, 4, 96, 96), image);
    }
    EXPECT_EQ(pictures.size(), 15) << "two classes share a picture";
    // The painter is ended before saving so that all drawing is finished.
    painter.end();
    EXPECT_TRUE(sheet.save(DesignScreenshotPath(QStringLiteral("palette-glyphs.png"))));
}
