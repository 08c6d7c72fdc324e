// The data-source guide's link, which repaints the design surface.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/data/DataLink.h"

#include <memory>

class TDataSource;
class TQorDataSourceGuide;
class TQorDSGuide;
class TQorLevel;
class TQorPage;

// The guide's link to its data source: repaints the design surface when the guided
// data set opens or closes.
class TKemDataLink : public TDataLink {
    KEM_CLASS(TKemDataLink, TDataLink)
public:
    TKemDataLink() = default;

    TQorDSGuide* DSG = nullptr;

protected:
    void ActiveChanged() override;
};

// Binds one data source of the form to an update level of a page. An invisible child
// control of its page.
class TQorDSGuide : public TControl {
    KEM_CLASS(TQorDSGuide, TControl)
public:
    explicit TQorDSGuide(TComponent* owner);
    ~TQorDSGuide() override;

    bool CreateVariables() const { return FCreateVariables; }
    virtual void SetCreateVariables(bool value);
    TQorLevel* UpdateLevel() const { return FUpdateLevel; }
    // Nil falls back to the level of the page's detail band.
    virtual void SetUpdateLevel(TQorLevel* level);
    virtual TDataSource* GetDataSource() const;
    virtual void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return GetDataSource(); }
    TKemDataLink* DataLink() const { return FDataLink.get(); }

    // Only a group page (or nothing) is accepted; anything else aborts silently.
    void SetParent(TWinControl* parent) override;
    void SetParentComponent(TComponent* parent) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    // The page the guide sits on, unless that page is being destroyed.
    TQorPage* LivePage() const;
    // Stores level, or the detail band's level for none unless that one is going.
    void TakeLevel(TQorLevel* level, const TComponent* going);

    bool FCreateVariables = true;
    TQorLevel* FUpdateLevel = nullptr;
    std::unique_ptr<TKemDataLink> FDataLink;
};
