#pragma once

#include <QString>

class IDesigner;
class TComponent;

// What the designer does with a component beyond its properties: Edit on a double
// click, and the verbs of its context menu. Made by the designer when needed, freed
// after use.
class TComponentEditor {
public:
    TComponentEditor(TComponent* component, IDesigner* designer);
    virtual ~TComponentEditor() = default;
    TComponentEditor(const TComponentEditor&) = delete;
    TComponentEditor& operator=(const TComponentEditor&) = delete;

    // The first verb, when there is one.
    virtual void Edit();
    virtual void ExecuteVerb(int index);
    // The caption of verb index; empty outside 0..GetVerbCount-1.
    virtual QString GetVerb(int index);
    virtual int GetVerbCount();

    TComponent* Component() const { return FComponent; }
    IDesigner* Designer() const { return FDesigner; }

private:
    TComponent* FComponent;
    IDesigner* FDesigner;
};

// The editor of components without one of their own: Edit gives the component's main
// event (OnCreate, else OnChange, else OnClick, else the first) a handler, named after
// the component and the event, when it has none.
class TDefaultEditor : public TComponentEditor {
public:
    using TComponentEditor::TComponentEditor;
    void Edit() override;
};
