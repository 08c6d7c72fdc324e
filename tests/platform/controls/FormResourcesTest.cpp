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
    explicit TResourceDialog(TComponent* owner) : TForm(owner) { ReadFormResource(this); }
    TLabel* PageLabel = nullptr;
    TEdit* PageEdit = nullptr;
    TButton* OkButton = nullptr;
    int Created = 0;
    QString ClickedPage;
    void FormCreate(TObject*) { ++Created; }
    void OkButtonClick(TObject*) { ClickedPage = PageEdit->Text(); }
};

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
    TButton* PageLabel = nullptr;
};

KEM_CLASS_IMPL(TMisfitDialog)
{
    p.Field("PageLabel", &TMisfitDialog::PageLabel);
}

namespace {

struct TFormResourceTest : ::testing::Test {
    void SetUp() override
    {
        Screen->SetPixelsPerInch(96);
        RegisterClasses({&TLabel::StaticClass(), &TEdit::StaticClass(), &TButton::StaticClass()});
    }
    void TearDown() override { Screen->SetPixelsPerInch(0); }
};

TEST_F(TFormResourceTest, LookupByNameIgnoresCase)
{
    EXPECT_TRUE(FormResourceExists(QStringLiteral("TRESOURCEDIALOG")));
    EXPECT_TRUE(FormResourceExists(QStringLiteral("TResourceDialog")));
    EXPECT_TRUE(FormResourceText(QStringLiteral("tresourcedialog")).startsWith(QStringLiteral("object ResourceDialog")));
    for (const char* name : {"TNOSUCHFORM", "", "../TRESOURCEDIALOG"}) {
        EXPECT_FALSE(FormResourceExists(QString::fromLatin1(name))) << name;
        EXPECT_THROW(FormResourceText(QString::fromLatin1(name)), EResNotFound) << name;
    }
    try {
        FormResourceText(QStringLiteral("TNoSuchForm"));
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Resource TNOSUCHFORM not found"));
    }
}

TEST_F(TFormResourceTest, ConstructorReadsTheResourceIntoFieldsAndBindsHandlers)
{
    auto* dialog = new TResourceDialog(nullptr);
    EXPECT_EQ(dialog->Name(), QStringLiteral("ResourceDialog"));
    EXPECT_EQ(dialog->Caption(), QStringLiteral("Go to page"));
    EXPECT_EQ(dialog->Created, 1);
    ASSERT_NE(dialog->PageLabel, nullptr);
    ASSERT_NE(dialog->PageEdit, nullptr);
    ASSERT_NE(dialog->OkButton, nullptr);
    EXPECT_EQ(dialog->PageLabel->Caption(), QStringLiteral("Page:"));
    EXPECT_EQ(dialog->OkButton->Parent(), dialog);

    dialog->PageEdit->SetText(QStringLiteral("7"));
    SetModalHandler([](TCustomForm& f) {
        auto& d = static_cast<TResourceDialog&>(f);
        QTest::mouseClick(d.OkButton->Widget(), Qt::LeftButton, {}, QPoint(3, 3));
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    SetModalHandler({});
    EXPECT_EQ(dialog->ClickedPage, QStringLiteral("7"));

    // A field follows its component: freed or renamed, it is cleared.
    Free(dialog->PageEdit);
    EXPECT_EQ(dialog->PageEdit, nullptr);
    TButton* ok = dialog->OkButton;
    ok->SetName(QStringLiteral("Other"));
    EXPECT_EQ(dialog->OkButton, nullptr);
    ok->SetName(QStringLiteral("OkButton"));
    EXPECT_EQ(dialog->OkButton, ok);
    Free(dialog);
}

TEST_F(TFormResourceTest, SecondInstanceOfTheSameOwnerTakesAFreeName)
{
    TComponent owner(nullptr);
    auto* first = new TResourceDialog(&owner);
    auto* second = new TResourceDialog(&owner);
    auto* third = new TResourceDialog(&owner);
    EXPECT_EQ(first->Name(), QStringLiteral("ResourceDialog"));
    EXPECT_EQ(second->Name(), QStringLiteral("ResourceDialog_1"));
    EXPECT_EQ(third->Name(), QStringLiteral("ResourceDialog_2"));
    EXPECT_NE(second->OkButton, first->OkButton);
}

TEST_F(TFormResourceTest, ClassWithoutResourceAndMisfitField)
{
    auto* form = new TForm(nullptr);
    EXPECT_THROW(ReadFormResource(form), EResNotFound);
    Free(form);

    auto* misfit = new TMisfitDialog(nullptr);
    auto* label = new TLabel(misfit);
    EXPECT_THROW(label->SetName(QStringLiteral("PageLabel")), EComponentError);
    EXPECT_TRUE(label->Name().isEmpty());
    EXPECT_EQ(misfit->PageLabel, nullptr);
    auto* button = new TButton(misfit);
    button->SetName(QStringLiteral("PageLabel"));
    EXPECT_EQ(misfit->PageLabel, button);
    Free(misfit);
}

} // namespace
