// Dataset fields as the drop window sizes and formats their labels.
#pragma once

#include "report/QorData.h"

#include <QString>

class TDataSet;
class TFont;
class TField;
class TFieldDef;
class TQorLabel;

// The width of text in font as the screen measures it. Labels and the drop window are
// measured apart from their own canvases, which would draw on a shown window.
int KemDropTextWidth(const TFont* font, const QString& text);

// A view of one dataset field that sizes and formats the labels of a drop: the
// dataset's field object of that name, or one made for the occasion from its
// definition and freed with the view.
class TMyField {
public:
    TMyField(const QString& myFieldName, TDataSet* myDataSet);
    ~TMyField();
    TMyField(const TMyField&) = delete;
    TMyField& operator=(const TMyField&) = delete;

    // Finds the definition and the field object; without a definition both stay null.
    void MakeField();
    // The dataset's field object named exactly FieldName; null when none.
    TField* GetField() const;
    TQorDataTypes GetDataType() const;
    // Display format, float format and alignment of a variable label from the field
    // object or, without one, from the definition's type.
    void FormatFieldLabel(TQorLabel* label) const;

    TField* Field = nullptr;
    bool DeleteField = false;
    QString FieldName;
    TFieldDef* FieldDef = nullptr;
    TDataSet* DataSet = nullptr;
};
