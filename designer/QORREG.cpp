// The report package's registration of components and their editors.
#include "designer/QORREG.h"

#include "designer/Qorrepds.h"
#include "output/KemMeter.h"
#include "output/KemPrev.h"
#include "report/QorBtn.h"
#include "report/QorCtrl.h"
#include "report/QorRep.h"
#include "report/QorVar.h"

#include "platform/controls/ExtCtrls.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/ide/DesignRegistry.h"

namespace {

QString PalettePage() { return QStringLiteral("KemReporter"); }

template <class T>
const TClassInfo* Class()
{
    return &T::StaticClass();
}

} // namespace

extern "C" void Register()
{
    QorrepdsInitialize();
    RegisterComponents(PalettePage(),
        {Class<TQorvarlabel>(), Class<TQorTotalvarLabel>(), Class<TQorLine>(), Class<TQorShape>(),
            Class<TQorImageLabel>(), Class<TQorVerticalDivider>(), Class<TQorCheckLabel>(), Class<TQorBarCodeLabel>(),
            Class<TQorCustomLabel>()});
    RegisterComponents(PalettePage(), {Class<TQorReportButton>()});
    RegisterComponents(PalettePage(), {Class<TQorRichTextLabel>()});
    RegisterComponents(PalettePage(), {Class<TQorReport>()});

    // The parts of a report that the report, its page and the band manager make.
    const std::initializer_list<const TClassInfo*> parts{Class<TQorTextLabel>(), Class<TQorGroup>(), Class<TQorPage>(),
        Class<TQorBand>(), Class<TQorSubBand>(), Class<TQorSubDataBand>(), Class<TQorGrouppage>(),
        Class<TQorDataSourceGuide>(), Class<TQorDataHeadBand>(), Class<TQorDataFootBand>(), Class<TQorOverlayBand>()};
    RegisterNoIcon(parts);
    RegisterPackageClasses(parts);

    // Pages and sub-data bands publish no data set (one stored by earlier versions is
    // read and dropped); a page or band class that still publishes one gets the editor
    // that points to the data source.
    RegisterPropertyEditor(
        TDataSet::StaticClass(), Class<TQorGrouppage>(), {}, PropertyEditorClass<TQorDataSetProperty>());
    RegisterPropertyEditor(
        TDataSet::StaticClass(), Class<TQorSubDataBand>(), {}, PropertyEditorClass<TQorDataSetProperty>());

    // Date-time and page variables are the page's own: streamed, never placed.
    RegisterPackageClasses({Class<TQorLevel>(), Class<TQorExprVar>(), Class<TQorTotalvar>(), Class<TQorDateTimeVar>(),
        Class<TQorPageVar>()});
    RegisterPackageClasses({Class<TQorDBVar>()});
    RegisterNoIcon({Class<TQorLevel>(), Class<TQorExprVar>(), Class<TQorTotalvar>()});
    RegisterNoIcon({Class<TQorDBVar>()});

    RegisterComponentEditor(TQorGrouppage::StaticClass(), ComponentEditorClass<TQorGrouppageEditor>());

    RegisterPropertyEditor(TQorVar::StaticClass(), nullptr, {}, PropertyEditorClass<TQorVarProperty>());
    RegisterPropertyEditor(TQorTotalvar::StaticClass(), nullptr, {}, PropertyEditorClass<TQorTotalVarProperty>());
    RegisterPropertyEditor(TQorLevel::StaticClass(), nullptr, {}, PropertyEditorClass<TQorLevelProperty>());
    RegisterPropertyEditor(TQorLevel::StaticClass(), Class<TQorTotalvarLabel>(), QStringLiteral("level"),
        PropertyEditorClass<TQorTotalLevelProperty>());
    RegisterPropertyEditor(TQorBand::StaticClass(), nullptr, {}, PropertyEditorClass<TQorReadOnlySubProperty>());
    RegisterPropertyEditor(
        TQorLevel::StaticClass(), Class<TQorBand>(), {}, PropertyEditorClass<TQorReadOnlySubProperty>());
    RegisterPropertyEditor(
        TCustomPanel::StaticClass(), Class<TQorReserveSpace>(), {}, PropertyEditorClass<TQorReserveBandProperty>());
    RegisterPropertyEditor(
        TDataSource::StaticClass(), Class<TQorDataSourceGuide>(), {}, PropertyEditorClass<TQorDataSourceDSGProperty>());

    RegisterComponents(PalettePage(), {Class<TKemMeter>()});
    RegisterComponents(PalettePage(), {Class<TKemPreview>()});
}
