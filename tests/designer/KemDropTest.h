#pragma once

#include "QORREGTest.h"

#include "designer/KemDrop.h"
#include "designer/KemFAsk.h"
#include "designer/PAGEMAN.h"

#include "platform/app/Application.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/StdCtrls.h"
#include "platform/ide/ComponentEditors.h"
#include "platform/rtl/StringList.h"

#include <initializer_list>
#include <vector>

// A designed report page with two bands and its band manager, and the drop window
// listing the page's variables.
class KemDropTest : public QorRegTest {
protected:
    enum TLayout { Horizontal, HorizontalDividers, Vertical };
    enum TCaptions { Above, Left };

    void SetUp() override
    {
        QorRegTest::SetUp();
        Report = Make<TQorReport>(Form, "Report1");
        Page = Make<TQorGrouppage>(Report, "Page1");
        Head = Make<TQorBand>(Page, "Head");
        Head->SetHeight(20);
        Detail = Make<TQorBand>(Page, "Detail");
        Detail->SetHeight(20);
        // The page's editor makes its band manager for this designer.
        GetComponentEditor(Page, Designer.get());
        Window.reset(new TKemDropLabels(Application));
        Window->SetPage(Page);
        PreviousModal = SetModalHandler([this](TCustomForm& form) { AnswerAsk(form); });
    }

    void TearDown() override
    {
        SetModalHandler(PreviousModal);
        Window.reset();
        QorRegTest::TearDown();
    }

    // An expression variable of the page with a data type.
    TQorExprVar* Var(const char* name, TQorDataTypes type = dtypeString)
    {
        auto* var = Make<TQorExprVar>(Page, name);
        var->SetDataType(type);
        return var;
    }

    // Refills the window and selects the rows named, each by a click of its own.
    void Select(std::initializer_list<const char*> names)
    {
        Window->FillComboBoxes();
        TListBox* list = Window->KemVariableList;
        for (const char* name : names) {
            const int row = list->Items()->IndexOf(QString::fromLatin1(name));
            ASSERT_GE(row, 0) << name;
            list->SetSelected(row, true);
            Window->KemVariableListClick(list);
        }
    }

    void SetLayout(TLayout layout, TCaptions captions = Above, const char* captionBand = nullptr)
    {
        TSpeedButton* button = layout == Horizontal ? Window->sbHoriz
            : layout == HorizontalDividers          ? Window->sbHorizdiv
                                                    : Window->sbVert;
        button->SetDown(true);
        (captions == Above ? Window->sbTop : Window->sbLeft)->SetDown(true);
        Window->FillComboBoxes();
        Window->TextBand->SetItemIndex(
            captionBand ? Window->TextBand->Items()->IndexOf(QString::fromLatin1(captionBand)) : 0);
    }

    // The band's labels of class T (all labels for TQorLabel), in creation order.
    template <class T = TQorLabel>
    static std::vector<T*> LabelsOf(const TQorBand* band)
    {
        std::vector<T*> labels;
        if (band->Labels()) {
            for (TQorLabel* label : *band->Labels()) {
                if (auto* l = dynamic_cast<T*>(label))
                    labels.push_back(l);
            }
        }
        return labels;
    }

    // The variable labels of band: those bound to a variable, in creation order.
    static std::vector<TQorLabel*> ValueLabels(const TQorBand* band)
    {
        std::vector<TQorLabel*> values;
        for (TQorLabel* label : LabelsOf(band)) {
            auto* text = dynamic_cast<TQorTVLabel*>(label);
            if ((text && text->Variable()) || (!text && !dynamic_cast<TQorVerticalDivider*>(label)))
                values.push_back(label);
        }
        return values;
    }

    // The caption labels of band: variable labels without a variable.
    static std::vector<TQorLabel*> CaptionLabels(const TQorBand* band)
    {
        std::vector<TQorLabel*> captions;
        for (auto* label : LabelsOf<TQorvarlabel>(band)) {
            if (!label->Variable())
                captions.push_back(label);
        }
        return captions;
    }

    std::vector<TPersistent*> Selection() const
    {
        auto list = CreateSelectionList();
        Designer->GetSelections(*list);
        return list->List();
    }

    int BandFontHeight() const { return std::abs(Detail->Font()->Height()); }

    // The overflow question answers with this choice; null: Cancel.
    TRadioButton* TKemFastAskForm::*Answer = &TKemFastAskForm::Ignore;
    bool CancelAsk = false;
    int Asked = 0;

    TQorReport* Report = nullptr;
    TQorGrouppage* Page = nullptr;
    TQorBand* Head = nullptr;
    TQorBand* Detail = nullptr;
    TObjectPtr<TKemDropLabels> Window;

private:
    void AnswerAsk(TCustomForm& form)
    {
        auto& ask = dynamic_cast<TKemFastAskForm&>(form);
        ++Asked;
        if (CancelAsk) {
            ask.CancelBtn->Click();
            return;
        }
        (ask.*Answer)->SetChecked(true);
        ask.OkBtn->Click();
    }

    TModalHandler PreviousModal;
};
