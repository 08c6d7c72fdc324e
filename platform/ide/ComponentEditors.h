// What the designer does with a component beyond its properties.
#pragma once

#include <QString>

class IDesigner;
class TComponent;
struct TPropInfo;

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

// The editor of components without one of their own. A designed form has no code
// behind it, so Edit binds no handler by itself (a name that nothing implements would
// make the form unusable at run time): it selects the component and opens the
// inspector on its main event (OnCreate, else OnChange, else OnClick, else the first),
// where the handlers the form provides are offered.
class TDefaultEditor : public TComponentEditor {
public:
    using TComponentEditor::TComponentEditor;
    void Edit() override;
    // The event Edit shows; null when the component has none.
    const TPropInfo* MainEvent() const;
};
