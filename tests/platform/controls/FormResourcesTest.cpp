/*
 * Tests form resources that are looked up by class name. These resources fill published fields,
 * bind event handlers, and drive inline frames. Each test class registers its fields and methods
 * by name in its KEM_CLASS_IMPL block. A constructor that calls ReadFormResource then creates the
 * components named in the resource, stores each in the field of the same name, and resolves
 * handler names to the registered methods. Other tests cover errors, naming more than one instance
 * under one owner, and writing inline frames back out as text.
 */
#include "platform/app/Screen.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormResources.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"

#include <QTest>
#include <gtest/gtest.h>

// A form class of the system's kind: its constructor reads the form resource named
// after the class; components land in its published fields, handlers bind by name.
class TResourceDialog : public TForm {
    KEM_CLASS(TResourceDialog, TForm)
public:
    // Reads the resource named after the class while the form is being constructed, so every field
    // is set once the constructor returns.
    explicit TResourceDialog(TComponent* owner) : TForm(owner) { ReadFormResource(this); }
    TLabel* PageLabel = nullptr;
    TEdit* PageEdit = nullptr;
    TButton* OkButton = nullptr;
    // Counts FormCreate calls; reading the resource must bind and fire it exactly once.
    int Created = 0;
    QString ClickedPage;
    void FormCreate(TObject*) { ++Created; }
    // Reads PageEdit, so the click only works once that field is bound.
    void OkButtonClick(TObject*) { ClickedPage = PageEdit->Text(); }
};

// Field ties a component name in the resource to a member, and Method makes a handler name in the
// resource resolve to that member function.
KEM_CLASS_IMPL(TResourceDialog)
{
    p.Field("PageLabel", &TResourceDialog::PageLabel);
    p.Field("PageEdit", &TResourceDialog::PageEdit);
    p.Field("OkButton", &TResourceDialog::OkButton);
    p.Method("FormCreate", &TResourceDialog::FormCreate);
    p.Method("OkButtonClick", &TResourceDialog::OkButtonClick);
}

// A class whose field cannot hold the component the resource names so.
class TMisfitDialog : public TForm {
    KEM_CLASS(TMisfitDialog, TForm)
public:
    explicit TMisfitDialog(TComponent* owner) : TForm(owner) {}
    // The field's type is TButton, so a TLabel named PageLabel cannot be stored in it.
    TButton* PageLabel = nullptr;
};

KEM_CLASS_IMPL(TMisfitDialog) { p.Field("PageLabel", &TMisfitDialog::PageLabel); }

namespace {

struct TFormResourceTest : ::testing::Test {
    void SetUp() override
    {
        Screen->SetPixelsPerInch(96);
        // The reader must know these classes before it can create the components a resource names.
        RegisterClasses({&TLabel::StaticClass(), &TEdit::StaticClass(), &TButton::StaticClass()});
    }
    void TearDown() override { Screen->SetPixelsPerInch(0); }
};

TEST_F(TFormResourceTest, LookupByNameIgnoresCase)
{
    EXPECT_TRUE(FormResourceExists(QStringLiteral("TRESOURCEDIALOG")));
    EXPECT_TRUE(FormResourceExists(QStringLiteral("TResourceDialog")));
    EXPECT_TRUE(
        FormResourceText(QStringLiteral("tresourcedialog")).startsWith(QStringLiteral("object ResourceDialog")));
    // An unknown name, an empty name, and a path-like name are all not found.
    for (const char* name : {"TNOSUCHFORM", "", "../TRESOURCEDIALOG"}) {
        EXPECT_FALSE(FormResourceExists(QString::fromLatin1(name))) << name;
        EXPECT_THROW(FormResourceText(QString::fromLatin1(name)), EResNotFound) << name;
    }
    try {
        FormResourceText(QStringLiteral("TNoSuchForm"));
    } catch (const EResNotFound& e) {
        // The message gives the name in upper case.
        EXPECT_EQ(e.Message(), QStringLiteral("Resource TNOSUCHFORM not found"));
    }
}

TEST_F(TFormResourceTest, ConstructorReadsTheResourceIntoFieldsAndBindsHandlers)
{
    auto* dialog = new TResourceDialog(nullptr);
    // The form's name comes from the resource's object line.
    EXPECT_EQ(dialog->Name(), QStringLiteral("ResourceDialog"));
    EXPECT_EQ(dialog->Caption(), QStringLiteral("Go to page"));
    EXPECT_EQ(dialog->Created, 1);
    ASSERT_NE(dialog->PageLabel, nullptr);
    ASSERT_NE(dialog->PageEdit, nullptr);
    ASSERT_NE(dialog->OkButton, nullptr);
    EXPECT_EQ(dialog->PageLabel->Caption(), QStringLiteral("Page:"));
    EXPECT_EQ(dialog->OkButton->Parent(), dialog);

    dialog->PageEdit->SetText(QStringLiteral("7"));
    // The handler runs in place of a modal loop. It clicks OK at 3,3, which ends the dialog with
    // mrOk.
    SetModalHandler([](TCustomForm& f) {
        auto& d = static_cast<TResourceDialog&>(f);
        QTest::mouseClick(d.OkButton->Widget(), Qt::LeftButton, {}, QPoint(3, 3));
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    // An empty handler is set back so that later modal calls are not scripted.
    SetModalHandler({});
    EXPECT_EQ(dialog->ClickedPage, QStringLiteral("7"));

    // A field follows its component: freed or renamed, it is cleared.
    Free(dialog->PageEdit);
    EXPECT_EQ(dialog->PageEdit, nullptr);
    TButton* ok = dialog->OkButton;
    // Renaming the component away from the field's name clears the field, and the old name binds
    // it again.
    ok->SetName(QStringLiteral("Other"));
    EXPECT_EQ(dialog->OkButton, nullptr);
    ok->SetName(QStringLiteral("OkButton"));
    EXPECT_EQ(dialog->OkButton, ok);
    Free(dialog);
}

TEST_F(TFormResourceTest, SecondInstanceOfTheSameOwnerTakesAFreeName)
{
    // The owner lives on the stack, so it frees the three dialogs when the test ends.
    TComponent owner(nullptr);
    auto* first = new TResourceDialog(&owner);
    auto* second = new TResourceDialog(&owner);
    auto* third = new TResourceDialog(&owner);
    EXPECT_EQ(first->Name(), QStringLiteral("ResourceDialog"));
    // Each later instance takes the first free name with an _N suffix.
    EXPECT_EQ(second->Name(), QStringLiteral("ResourceDialog_1"));
    EXPECT_EQ(third->Name(), QStringLiteral("ResourceDialog_2"));
    // Every instance reads its own components.
    EXPECT_NE(second->OkButton, first->OkButton);
}

TEST_F(TFormResourceTest, ClassWithoutResourceAndMisfitField)
{
    auto* form = new TForm(nullptr);
    // A plain TForm has no resource under its class name.
    EXPECT_THROW(ReadFormResource(form), EResNotFound);
    Free(form);

    auto* misfit = new TMisfitDialog(nullptr);
    auto* label = new TLabel(misfit);
    // The failed SetName leaves both the name and the field as they were.
    EXPECT_THROW(label->SetName(QStringLiteral("PageLabel")), EComponentError);
    EXPECT_TRUE(label->Name().isEmpty());
    EXPECT_EQ(misfit->PageLabel, nullptr);
    auto* button = new TButton(misfit);
    // A component of a fitting type binds as usual.
    button->SetName(QStringLiteral("PageLabel"));
    EXPECT_EQ(misfit->PageLabel, button);
    Free(misfit);
}

} // namespace

#include "platform/classes/Streaming.h"

// A frame class with a form resource of its own.
class TTestFrame : public TFrame {
    KEM_CLASS(TTestFrame, TFrame)
public:
    explicit TTestFrame(TComponent* owner) : TFrame(owner) { ReadFormResource(this); }
    TLabel* Caption1 = nullptr;
    TEdit* Edit1 = nullptr;
};

KEM_CLASS_IMPL(TTestFrame)
{
    p.Field("Caption1", &TTestFrame::Caption1);
    p.Field("Edit1", &TTestFrame::Edit1);
}

namespace {

// Reads a form text into a new form and answers the form's inline frame Frame1.
TTestFrame* ReadFrameHost(const QString& text, TForm*& form)
{
    RegisterClasses({&TTestFrame::StaticClass()});
    form = new TForm(nullptr);
    ReadComponentText(text, form);
    return dynamic_cast<TTestFrame*>(form->FindComponent(QStringLiteral("Frame1")));
}

// An inline frame first reads its own resource and then the overrides from the form text. Its 200
// by 60 size and Edit1's text "x" come from the frame resource.
TEST_F(TFormResourceTest, InlineFrameReadsItsResourceThenTheFormsOverrides)
{
    const QString text = QStringLiteral("object HostForm: TForm\n"
                                        "  Left = 0\n"
                                        "  Top = 0\n"
                                        "  Width = 400\n"
                                        "  Height = 200\n"
                                        "  PixelsPerInch = 96\n"
                                        "  inline Frame1: TTestFrame\n"
                                        "    Left = 10\n"
                                        "    Top = 20\n"
                                        "    TabOrder = 0\n"
                                        "    inherited Caption1: TLabel\n"
                                        "      Caption = 'Changed'\n"
                                        "    end\n"
                                        "  end\n"
                                        "end\n");
    TForm* form = nullptr;
    TTestFrame* frame = ReadFrameHost(text, form);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->ComponentState().Contains(csInline));
    EXPECT_EQ(frame->BoundsRect(), Rect(10, 20, 210, 80));
    ASSERT_NE(frame->Caption1, nullptr);
    // Caption1 belongs to the frame, so the form cannot find it by name.
    EXPECT_EQ(frame->Caption1->Owner(), frame);
    EXPECT_EQ(frame->Caption1->Caption(), QStringLiteral("Changed"));
    ASSERT_NE(frame->Edit1, nullptr);
    EXPECT_EQ(frame->Edit1->Text(), QStringLiteral("x"));
    EXPECT_EQ(form->FindComponent(QStringLiteral("Caption1")), nullptr);

    // Only values that differ from the frame resource are written, so the text reads back
    // unchanged.
    EXPECT_EQ(WriteComponentText(form).toStdString(), text.toStdString());
    // A change made on the form is written as another override.
    frame->Edit1->SetText(QStringLiteral("y"));
    frame->Caption1->SetCaption(QStringLiteral("Frame"));
    const QString changed = WriteComponentText(form);
    EXPECT_TRUE(changed.contains(QStringLiteral("    inherited Edit1: TEdit\n      Text = 'y'\n    end\n")))
        << changed.toStdString();
    // Setting Caption1 to "Frame" drops its override, so "Frame" must be the caption in the frame
    // resource.
    EXPECT_FALSE(changed.contains(QStringLiteral("Caption1"))) << changed.toStdString();
    Free(form);

    // Reading an inherited component the frame does not have fails clearly.
    auto* other = new TForm(nullptr);
    QString bad = text;
    bad.replace(QStringLiteral("inherited Caption1"), QStringLiteral("inherited Missing1"));
    // An inherited entry that names no component of the frame raises EReadError.
    EXPECT_THROW(ReadComponentText(bad, other), EReadError);
    Free(other);
}

// A reference to a component of an inline frame goes through the frame's name and
// reads back to the same component.
TEST_F(TFormResourceTest, ReferenceIntoAnInlineFrameReadsBack)
{
    const QString text = QStringLiteral("object HostForm: TForm\n"
                                        "  ActiveControl = Frame1.Edit1\n"
                                        "  inline Frame1: TTestFrame\n"
                                        "  end\n"
                                        "end\n");
    // The reference is resolved through the frame's name to the frame's Edit1.
    TForm* form = nullptr;
    TTestFrame* frame = ReadFrameHost(text, form);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(form->ActiveControl(), frame->Edit1);
    const QString written = WriteComponentText(form);
    EXPECT_TRUE(written.contains(QStringLiteral("  ActiveControl = Frame1.Edit1\n"))) << written.toStdString();
    TForm* copy = nullptr;
    // Reading the written text into a second form must give the same reference and the same text.
    TTestFrame* copied = ReadFrameHost(written, copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copy->ActiveControl(), copied->Edit1);
    EXPECT_EQ(WriteComponentText(copy).toStdString(), written.toStdString());
    Free(copy);
    Free(form);
}

} // namespace
