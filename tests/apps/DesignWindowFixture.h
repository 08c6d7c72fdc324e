// The kemdesign window shown with the standard controls registered, in a registry of its
// own, and the designer's Modified reports counted: what the design-host tests share.
#pragma once

#include "apps/kemdesign/DesignWindow.h"
#include "apps/kemdesign/PropertyList.h"
#include "apps/kemdesign/StandardControls.h"

#include "platform/app/Screen.h"
#include "platform/controls/Clipbrd.h"
#include "platform/controls/Forms.h"
#include "platform/ide/DesignRegistry.h"
#include "platform/ide/FormDesigner.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <memory>

class TDesignWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Screen->SetPixelsPerInch(96);
        Scope = std::make_unique<TDesignRegistryScope>();
        RegisterStandardControls();
        RegisterPackages();
        Clipboard().Clear();
        Window = std::make_unique<TDesignWindow>();
        Window->show();
        Watch();
    }
    void TearDown() override
    {
        Window.reset();
        Clipboard().Clear();
        Scope.reset();
        Screen->SetPixelsPerInch(0);
    }
    // What a fixture registers beside the standard controls.
    virtual void RegisterPackages() {}
    // Counts the designer's Modified reports, keeping the window's own handling.
    void Watch()
    {
        TFormDesigner* d = Window->Designer();
        auto window = d->OnModified;
        d->OnModified = [this, window] {
            ++Modified;
            window();
        };
    }
    TFormDesigner* Designer() const { return Window->Designer(); }
    TCustomForm* Form() const { return Designer()->Form(); }
    // Types text into the inspector's editor of the row and presses Enter.
    void Type(const QString& path, const QString& text)
    {
        SCOPED_TRACE(path.toStdString());
        QTreeWidgetItem* item = Window->Inspector()->FindItem(path);
        ASSERT_NE(item, nullptr);
        QWidget* editor = Window->Inspector()->BeginEdit(item);
        ASSERT_NE(editor, nullptr);
        auto* line = editor->findChild<QLineEdit*>(QStringLiteral("ValueEdit"));
        if (!line)
            line = editor->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        EXPECT_EQ(item->text(1), text);
    }

    std::unique_ptr<TDesignRegistryScope> Scope;
    std::unique_ptr<TDesignWindow> Window;
    int Modified = 0;
};
