/*
 * Fixture that gives each test a 200 x 120 white form at 96 pixels per inch and adds controls to
 * it with explicit parent and bounds.
 */
#pragma once

#include "platform/app/Screen.h"
#include "platform/controls/Forms.h"

#include <gtest/gtest.h>

// A 200 x 120 white form at 96 pixels per inch, freed after each test.
struct TWhiteFormFixture : ::testing::Test {
    void SetUp() override
    {
        Screen->SetPixelsPerInch(96);
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 200, 120);
        Form->SetColor(clWhite);
    }
    void TearDown() override
    {
        // The form owns every control made by Add, so freeing it frees them too.
        DestroyObject(Form);
        Screen->SetPixelsPerInch(0);
    }
    template <class T>
    T* Add(TWinControl* parent, int left, int top, int width, int height)
    {
        auto* c = new T(Form);
        // Unlike TStdFixture's Add, a parent is required and no default applies.
        c->SetParent(parent);
        c->SetBounds(left, top, width, height);
        return c;
    }
    TForm* Form = nullptr;
};
