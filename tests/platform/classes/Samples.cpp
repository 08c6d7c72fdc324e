#include "Samples.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/PropertyBuilder.h"

#include <algorithm>

QStringList gLoadedLog;

KEM_CLASS_IMPL(TSampleFont)
{
    p.String("Name", &TSampleFont::Name, &TSampleFont::SetName).Default("Arial");
    p.Integer("Size", &TSampleFont::Size, &TSampleFont::SetSize).Default(10);
    p.Set("Style", &TSampleFont::Style, &TSampleFont::SetStyle).Default(TSampleStyles{});
}

void TSampleFont::Assign(const TPersistent* source)
{
    if (const auto* f = dynamic_cast<const TSampleFont*>(source)) {
        FName = f->FName;
        FSize = f->FSize;
        FStyle = f->FStyle;
        return;
    }
    TPersistent::Assign(source);
}

KEM_CLASS_IMPL(TSampleWidget)
{
    p.Integer("Width", &TSampleWidget::Width, &TSampleWidget::SetWidth).Default(100);
    p.Int64("Big", &TSampleWidget::Big, &TSampleWidget::SetBig);
    p.Float("Ratio", &TSampleWidget::Ratio, &TSampleWidget::SetRatio).Default(1.5);
    p.Enum("Align", &TSampleWidget::Align, &TSampleWidget::SetAlign).Default(saNone);
    p.Boolean("Visible", &TSampleWidget::Visible, &TSampleWidget::SetVisible).Default(true);
    p.Boolean("Checked", &TSampleWidget::Checked, &TSampleWidget::SetChecked)
        .Default(false)
        .Stored(&TSampleWidget::IsCheckedStored);
    p.Set("Styles", &TSampleWidget::Styles, &TSampleWidget::SetStyles).Default(TSampleStyles{});
    p.String("Caption", &TSampleWidget::Caption, &TSampleWidget::SetCaption).Default("");
    p.Object("Font", &TSampleWidget::Font, &TSampleWidget::SetFont);
    p.Component("Partner", &TSampleWidget::Partner, &TSampleWidget::SetPartner);
    p.Strings("Lines", &TSampleWidget::Lines);
    p.Integer("Count", &TSampleWidget::Count, nullptr);
    p.Event("OnClick", &TSampleWidget::OnClick);
    p.Event("OnPrintWhen", &TSampleWidget::OnPrintWhen);
}

TSampleWidget::TSampleWidget(TComponent* owner) : TComponent(owner) {}

TSampleWidget::~TSampleWidget()
{
    while (!FChildren.empty())
        DestroyObject(FChildren.back());
    if (FParent)
        SetParentWidget(nullptr);
}

void TSampleWidget::SetPartner(TSampleWidget* v)
{
    FPartner = v;
    if (v)
        v->FreeNotification(this);
}

void TSampleWidget::SetParentWidget(TSampleWidget* parent)
{
    if (FParent == parent)
        return;
    if (FParent) {
        auto& list = FParent->FChildren;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    FParent = parent;
    if (parent)
        parent->FChildren.push_back(this);
}

void TSampleWidget::SetParentComponent(TComponent* parent)
{
    SetParentWidget(dynamic_cast<TSampleWidget*>(parent));
}

void TSampleWidget::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    for (TSampleWidget* child : std::vector<TSampleWidget*>(FChildren))
        if (child->Owner() == root)
            proc(child);
}

void TSampleWidget::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FPartner)
        FPartner = nullptr;
}

void TSampleWidget::Loaded()
{
    TComponent::Loaded();
    ++LoadedCount;
    PartnerAtLoaded = FPartner ? FPartner->Name() : QString();
    gLoadedLog << Name();
}

void TSampleWidget::Unparent()
{
    SetParentWidget(nullptr);
    while (!FChildren.empty())
        DestroyObject(FChildren.back());
}

KEM_CLASS_IMPL(TWideWidget)
{
    p.Integer("Width", &TWideWidget::Width, &TWideWidget::SetWidth).Default(300);
    p.Integer("Extra", &TWideWidget::Extra, &TWideWidget::SetExtra).Default(0);
}

KEM_CLASS_IMPL(TSampleForm)
{
    p.Method("Button1Click", &TSampleForm::Button1Click);
    p.Method("CheckPrint", &TSampleForm::CheckPrint);
}

void TSampleForm::Loaded()
{
    TComponent::Loaded();
    ++LoadedCount;
    gLoadedLog << Name();
}

void TSampleForm::Button1Click(TObject* sender)
{
    Calls << QStringLiteral("Button1Click %1").arg(As<TComponent>(sender)->Name());
}

void TSampleForm::CheckPrint(TObject*, bool& result)
{
    Calls << QStringLiteral("CheckPrint");
    result = true;
}

void RegisterSamples()
{
    RegisterClasses({&TSampleWidget::StaticClass(), &TWideWidget::StaticClass(), &TSampleForm::StaticClass()});
}
