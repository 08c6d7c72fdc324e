/*
 * Publishes TDesignSample's properties, one of each kind the property builder offers, and gives
 * every test a fresh design registry, an empty clipboard and a new designer for a TForm. TearDown
 * undoes SetUp in reverse: the designer goes before the registry scope it was made under. The
 * clipboard is cleared on both sides, so no test sees text another one copied.
 */
#include "DesignFixture.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/controls/Clipbrd.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"

KEM_CLASS_IMPL(TDesignSample)
{
    p.Integer("Count", &TDesignSample::Count, &TDesignSample::Count).Default(0);
    p.Integer("Other", &TDesignSample::Other, &TDesignSample::Other).Default(0);
    p.Int64("Big", &TDesignSample::Big, &TDesignSample::Big).Default(0);
    p.Float("Ratio", &TDesignSample::Ratio, &TDesignSample::Ratio);
    p.String("Caption", &TDesignSample::Caption, &TDesignSample::Caption).Default("");
    p.Enum("Kind", &TDesignSample::Kind, &TDesignSample::Kind).Default(skPlain);
    p.Set("Options", &TDesignSample::Options, &TDesignSample::Options).Default(TSampleOptions{});
    p.Boolean("Active", &TDesignSample::Active, &TDesignSample::Active).Default(false);
    // Color is an integer property that also carries the color identifier table, so its values can
    // go by identifiers such as clWindow.
    p.Integer("Color", &TDesignSample::Color, &TDesignSample::Color).Idents(ColorIdentTable()).Default(clWindow);
    p.Object(
        "Font", [](TDesignSample& s) { return s.Font.get(); }, &TDesignSample::SetFont);
    p.Strings("Lines", [](TDesignSample& s) -> TStrings* { return s.Lines.get(); });
    p.Component("Buddy", &TDesignSample::GetBuddy, &TDesignSample::SetBuddy);
    p.Event("OnChange", &TDesignSample::OnChange);
}

TDesignSample::TDesignSample(TComponent* owner)
    : TComponent(owner),
      Font(std::make_unique<TFont>()),
      Lines(std::make_unique<TStringList>())
{
    // Read in the constructor body, so it records whether csDesigning was already set while this
    // component was being constructed.
    DesigningFromStart = ComponentState().Contains(csDesigning);
}

TDesignSample::~TDesignSample() = default;

void TDesignSample::SetBuddy(TComponent* value)
{
    Buddy = value;
    // Asks the buddy for a free notification; Notification below clears Buddy on opRemove, so the
    // pointer does not outlive the buddy.
    if (value)
        value->FreeNotification(this);
}

void TDesignSample::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == Buddy)
        Buddy = nullptr;
}

void TDesignFixture::SetUp()
{
    Screen->SetPixelsPerInch(96);
    Scope = std::make_unique<TDesignRegistryScope>();
    RegisterClasses({&TForm::StaticClass(), &TButton::StaticClass(), &TPanel::StaticClass(), &TLabel::StaticClass(),
        &TDesignSample::StaticClass()});
    Clipboard().Clear();
    Designer = TFormDesigner::CreateNew(TForm::StaticClass());
    Form = Designer->Form();
    Designer->OnModified = [this] { ++ModifiedCount; };
}

void TDesignFixture::TearDown()
{
    // Reset before Scope, the reverse of the order SetUp makes them in.
    Designer.reset();
    Clipboard().Clear();
    Scope.reset();
    Screen->SetPixelsPerInch(0);
}
