// The report model: the page's data navigation and filtering.
#include "report/QorRep.h"

#include "platform/app/Application.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/rtl/StringTable.h"
#include "report/KemDS.h"
#include "report/QorConst.h"

namespace {

// The strings are registered during static initialisation by the comma expression; only that side
// effect matters.
[[maybe_unused]] const bool QorRepDataStringsRegistered
    = (RegisterStringTable({
           {SQorNoDataSource,
               u"The DataSource property on the TQorGroupPage component is not filled in.  You need to set "
               u"this property to let the report know what database to skip thru.  Right click the glasses "
               u"button, this selects the TQorGroupPage component."},
       }),
        true);

// Runs step; an exception is shown through the application's exception handler (the
// silent abort is dropped) and answered false.
template <class F>
bool Shown(TObject* sender, F step)
{
    try {
        step();
        return true;
    } catch (...) {
        Application->HandleException(sender);
        return false;
    }
}

// The record count of the master data: 0 for anything but a dataset and for a query
// (by class name, ancestors included) that is not open, so that counting never opens
// or fetches one.
int QorRecordCount(const TObject* object)
{
    auto* dataSet = dynamic_cast<const TDataSet*>(object);
    if (!dataSet)
        return 0;
    if (!dataSet->Active())
        for (const QString& name : dataSet->ClassType().ClassNames())
            if (name.toUpper() == QLatin1String("TQUERY"))
                return 0;
    return dataSet->RecordCount();
}

} // namespace

// --- page ---

bool TQorPage::DoOnDataFilter()
{
    // Without a handler every record passes. With a handler, the result starts false, so a handler
    // that does not set it refuses the record.
    if (!FOnDataFilter)
        return true;
    bool result = false;
    FOnDataFilter(this, result);
    return result;
}

bool TQorPage::ForwardOnlyMaster(const TDataSet* dataSet) const
{
    // True only for all-records mode with closing enabled, on a closed TQuery that no sub-data
    // band of the page uses as its dataset.
    if (FDataRange != drAllRecords || !FCloseDataSources || !dynamic_cast<const TQuery*>(dataSet) || dataSet->Active())
        return false;
    if (FSubDataBands)
        for (const TQorSubDataBand* band : *FSubDataBands)
            if (band->DataSet() == dataSet)
                return false;
    return true;
}

// Counters and the finished flag are reset first. An OnDataStart handler replaces opening the
// source and moving to the first record. In single-record mode the current record is the only one,
// counted as 1 of 1. In all-records mode a first record refused by the filter is skipped past.
void TQorPage::DataStart()
{
    FSkipped = 0;
    FRecords = 0;
    FDataIsFinished = false;
    const bool started = Shown(this, [&] {
        TDataSet* dataSet = GetDataSet();
        // The missing-source message is thrown and shown by Shown. The false result then marks the
        // data finished.
        if (FDataRange == drAllRecords && !dataSet && !FOnDataStart) {
            FDataIsFinished = true;
            throw Exception(LoadStr(SQorNoDataSource));
        }
        if (FOnDataStart)
            FOnDataStart(this);
        if (dataSet && !FOnDataStart) {
            if (!FDataSourceManager->ActivateDataSource(GetDataSource(), ForwardOnlyMaster(dataSet)))
                FDataSourceManager->RaiseOpenFailure(GetDataSource());
            if (FDataRange == drAllRecords) {
                if (!FNoRecordCount)
                    FRecords = QorRecordCount(dataSet);
                dataSet->First();
                FDataIsFinished = dataSet->Eof();
            } else {
                // The current record of an empty dataset is no record to print.
                FDataIsFinished = dataSet->IsEmpty();
            }
        }
        if (FDataRange == drSingleRecord && !FDataIsFinished) {
            FSkipped = 1;
            FRecords = 1;
            // A single record refused by the filter ends the data, so nothing prints.
            FDataIsFinished = !DoOnDataFilter();
            if (!FDataIsFinished)
                AfterDataSkip();
        }
        if (FDataRange == drAllRecords && !FDataIsFinished) {
            if (!DoOnDataFilter())
                DataSkip();
            else
                AfterDataSkip();
        }
    });
    if (!started)
        FDataIsFinished = true;
}

void TQorPage::DoSkip()
{
    // An OnDataSkip handler replaces Next entirely, so it must set FDataIsFinished itself. Each
    // call counts one skip either way.
    if (!FOnDataSkip) {
        // Without a dataset (records supplied by OnDataStart alone) there is no next one.
        TDataSet* dataSet = GetDataSet();
        if (dataSet)
            dataSet->Next();
        if (!dataSet || dataSet->Eof())
            FDataIsFinished = true;
    } else
        FOnDataSkip(this);
    ++FSkipped;
}

void TQorPage::DataSkip()
{
    Shown(this, [&] {
        if (FDataRange == drSingleRecord) {
            FDataIsFinished = true;
            return;
        }
        // Skips at least once, then goes on past refused records until one passes or the data
        // ends.
        do
            DoSkip();
        while (!FDataIsFinished && !DoOnDataFilter());
        if (!FDataIsFinished)
            AfterDataSkip();
    });
    Application->ProcessMessages();
    if (FRecords > 0) {
        // 100 is reached only when the document ends.
        const double percent = double(FSkipped) / FRecords * 100;
        FPercentDone = percent >= 100 ? 99.0f : float(percent);
    }
}

void TQorPage::AfterDataSkip()
{
    Shown(this, [&] { FOnAfterDataSkip(dynamic_cast<TQorGrouppage*>(this)); });
}

void TQorPage::DataFinish()
{
    // The record count is copied into the skip count, so the progress figures read complete.
    FSkipped = FRecords;
    Shown(this, [&] {
        // An OnDataFinish handler replaces closing; without one, the dataset is closed only when
        // FCloseDataSet is set.
        if (FOnDataFinish)
            FOnDataFinish(this);
        else if (TDataSet* dataSet = GetDataSet(); dataSet && FCloseDataSet)
            dataSet->Close();
    });
}

// --- sub-data band ---

bool TQorSubDataBand::DoOnDataFilter()
{
    // Callers invoke this only when FOnDataFilter is set. A handler that leaves result unset
    // refuses the record.
    bool result = false;
    FOnDataFilter(this, result);
    return result;
}

// With OnDataStart the handler positions the data. Otherwise the source is activated through the
// page's manager. In all-records mode the band starts at the first record. In single-record mode
// it filters the current record without moving.
void TQorSubDataBand::DataStart()
{
    FDataIsFinished = false;
    // A refused first record moves on to the first that passes.
    const auto firstRecord = [&] {
        if (FOnDataFilter && !DoOnDataFilter())
            DataSkip();
        else
            AfterDataSkip();
    };
    const bool started = Shown(this, [&] {
        TDataSet* dataSet = GetDataSet();
        if (FOnDataStart) {
            FOnDataStart(this);
            if (!FDataIsFinished)
                firstRecord();
            return;
        }
        if (!dataSet) {
            FDataIsFinished = true;
            return;
        }
        if (TKemDataSourceManager* manager = Page() ? Page()->DataSourceManager() : nullptr;
            manager && !manager->ActivateDataSource(DataSource()))
            manager->RaiseOpenFailure(DataSource());
        if (FDataRange == drAllRecords) {
            dataSet->First();
            FDataIsFinished = dataSet->Eof();
            if (!FDataIsFinished)
                firstRecord();
            return;
        }
        FDataIsFinished = dataSet->Eof();
        if (!FDataIsFinished && FOnDataFilter)
            FDataIsFinished = !DoOnDataFilter();
        if (!FDataIsFinished)
            AfterDataSkip();
    });
    if (!started)
        FDataIsFinished = true;
}

void TQorSubDataBand::DataSkip()
{
    Shown(this, [&] {
        // The handler replaces Next. The filter is applied by calling the handler again until a
        // record passes or the handler reports the end.
        if (FOnDataSkip) {
            FOnDataSkip(this);
            if (FOnDataFilter)
                while (!FDataIsFinished && !DoOnDataFilter())
                    FOnDataSkip(this);
            if (!FDataIsFinished)
                AfterDataSkip();
            return;
        }
        TDataSet* dataSet = GetDataSet();
        // With neither a handler nor a dataset, the finished flag is left as it was.
        if (!dataSet)
            return;
        if (FDataRange == drSingleRecord) {
            FDataIsFinished = true;
            return;
        }
        dataSet->Next();
        FDataIsFinished = dataSet->Eof();
        if (FOnDataFilter)
            while (!FDataIsFinished && !DoOnDataFilter()) {
                dataSet->Next();
                FDataIsFinished = dataSet->Eof();
            }
        if (!FDataIsFinished)
            AfterDataSkip();
    });
    Application->ProcessMessages();
}

void TQorSubDataBand::AfterDataSkip()
{
    Shown(this, [&] { FOnAfterDataSkip(this); });
}

void TQorSubDataBand::DataFinish()
{
    Shown(this, [&] {
        if (FOnDataFinish)
            FOnDataFinish(this);
        else if (TDataSet* dataSet = GetDataSet(); dataSet && FCloseDataSet)
            dataSet->Close();
    });
}
