// The data-source manager: data sources a report activates and restores.
#pragma once

#include "platform/classes/Object.h"
#include "platform/rtl/Lists.h"

#include <QString>

#include <memory>

class TDataSource;

// A data source that the data-source manager activated, and what it did to the
// source's dataset.
class TKemDataSource : public TObject {
    KEM_CLASS(TKemDataSource, TObject)
public:
    using TCreateArg = TDataSource*;

    TKemDataSource() = default;
    explicit TKemDataSource(TDataSource* dataSource) : DataSource(dataSource) {}
    // Closes what the entry opened; a failure to close is dropped here.
    ~TKemDataSource() override;

    // Opens the source's dataset unless it is open already; answers whether this entry
    // opened it. A dataset that will not open sets UnableToActivate and keeps the cause
    // in OpenFailure, without a message. With ForwardOnly set, a query it opens is
    // opened unidirectional.
    bool OpenSource();
    // Closes the dataset if this entry opened it and it is still open; a query it made
    // unidirectional is made bidirectional again once closed.
    void CloseSource();

    // Not owned; cleared by the manager when the data source is freed.
    TDataSource* DataSource = nullptr;
    // This entry opened the dataset and closes it.
    bool CloseDataSource = false;
    bool UnableToActivate = false;
    // While UnableToActivate is set: the message of the failed open.
    QString OpenFailure;
    // Asked for by the caller: the dataset is only walked forward while this entry
    // keeps it open.
    bool ForwardOnly = false;

private:
    void RestoreDirection();

    bool FMadeForwardOnly = false;
};

// Opens the data sources a report run needs as it reaches them, each once, and
// closes only the datasets it opened.
class TKemDataSourceManager : public TObject {
    KEM_CLASS(TKemDataSourceManager, TObject)
public:
    TKemDataSourceManager();
    ~TKemDataSourceManager() override;

    // False for no data source. A data source met before is not opened again: the
    // answer is whether its dataset is active now. Otherwise a new entry opens it,
    // as a unidirectional query when forwardOnly is set.
    bool ActivateDataSource(TDataSource* dataSource, bool forwardOnly = false);
    // When the dataset of dataSource failed to open here, raises EDatabaseError naming
    // the dataset and the cause ("Lines does not open: ..."), which says more than what
    // the next move on the closed dataset would.
    void RaiseOpenFailure(const TDataSource* dataSource) const;
    // Closes what the entries opened and frees them all. Every entry goes; the first
    // failure to close is raised afterwards.
    void CloseDataSources();

    // The entries (TKemDataSource), owned.
    TList DSList;

private:
    class TWatch;

    TKemDataSource* Entry(int index) const { return static_cast<TKemDataSource*>(DSList[index]); }

    std::unique_ptr<TWatch> FWatch;
};
