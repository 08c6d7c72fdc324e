// libFuzzer entry for the form reader and writer. Any input must either read or fail
// with an exception of the library; what was read must write, read back and write
// again to the same text, and pasting the input as components must not break.
#include "output/KemDest.h"
#include "output/KemGoto.h"
#include "output/KemPStat.h"
#include "output/KemView.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Streaming.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/CommonDialogs.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Grids.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"
#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using TComponentPtr = TObjectPtr<TComponent>;

[[noreturn]] void Finding(const char* what, const QString& first, const QString& second = QString())
{
    std::fprintf(stderr, "%s\n--- first\n%s\n--- second\n%s\n", what, qPrintable(first), qPrintable(second));
    std::abort();
}

// The text with its root object's class replaced by TForm: the form classes of the
// system read their own resources when made, so their texts are read into a plain form.
QString AsPlainForm(const QString& text, const TFormObject& root)
{
    const qsizetype colon = root.Name.isEmpty() ? 0 : text.indexOf(QLatin1Char(':'));
    const qsizetype at = text.indexOf(root.ClassName, colon < 0 ? 0 : colon);
    if (at < 0)
        return text;
    return text.left(at) + QStringLiteral("TForm") + text.mid(at + root.ClassName.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(*argc, *argv);
    RegisterClasses({&TForm::StaticClass(), &TFrame::StaticClass(), &TPanel::StaticClass(), &TPaintBox::StaticClass(),
        &TBevel::StaticClass(), &TImage::StaticClass(), &TScrollBox::StaticClass(), &TStringGrid::StaticClass(),
        &TMainMenu::StaticClass(), &TPopupMenu::StaticClass(), &TMenuItem::StaticClass(), &TLabel::StaticClass(),
        &TButton::StaticClass(), &TCheckBox::StaticClass(), &TRadioButton::StaticClass(), &TGroupBox::StaticClass(),
        &TRadioGroup::StaticClass(), &TEdit::StaticClass(), &TMaskEdit::StaticClass(), &TMemo::StaticClass(),
        &TListBox::StaticClass(), &TComboBox::StaticClass(), &TSpeedButton::StaticClass(), &TOpenDialog::StaticClass(),
        &TSaveDialog::StaticClass(), &TPrinterSetupDialog::StaticClass(), &TPrintDialog::StaticClass()});
    // The output engine registers the classes of its forms as it makes them.
    DestroyObject(new TKemViewer(nullptr));
    DestroyObject(new TKemPrintDestination(nullptr));
    DestroyObject(new TKemPreviewStatus(nullptr));
    DestroyObject(new TKemGotoPage(nullptr));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = DecodeFormText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    try {
        TComponentPtr host(new TForm(nullptr));
        ComponentsFromText(text, host.get(), static_cast<TForm*>(host.get()));
    } catch (const Exception&) {
        // A form refused with an error is a sound answer to bad input.
    }

    std::vector<TFormObject> objects;
    try {
        objects = ParseFormText(text);
    } catch (const Exception&) {
        return 0;
    }
    if (objects.size() != 1)
        return 0;
    const QString form = AsPlainForm(text, objects.front());
    QString first;
    try {
        TComponentPtr root(new TForm(nullptr));
        TReader reader;
        // Handlers of the form class and values of unknown properties are skipped, so
        // that the rest of a form text is read.
        reader.SetOnError([](const QString&) { return true; });
        reader.ReadRootComponent(form, root.get());
        reader.EndLoading();
        first = WriteComponentText(root.get());
    } catch (const Exception&) {
        return 0;
    }
    // What the writer wrote, its own reader must read: and write the same again.
    QString second;
    try {
        TComponentPtr copy(new TForm(nullptr));
        ReadComponentText(first, copy.get());
        second = WriteComponentText(copy.get());
    } catch (const Exception& e) {
        Finding("the written form does not read back", first, e.Message());
    }
    if (second != first)
        Finding("the form read back writes differently", first, second);
    return 0;
}
