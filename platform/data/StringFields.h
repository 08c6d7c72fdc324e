// Text columns (string, fixed char).
#pragma once

#include "platform/data/Field.h"

// Text columns (string, fixed char). Size is the declared length in characters.
class TStringField : public TField {
    KEM_CLASS(TStringField, TField)
public:
    explicit TStringField(TComponent* owner);

    QString DisplayText() const override;
    QString AsString() const override;
    int AsInteger() const override;
    qint64 AsLargeInt() const override;
    double AsFloat() const override;
    Currency AsCurrency() const override;
    bool AsBoolean() const override;
    TDateTime AsDateTime() const override;
    QVariant AsVariant() const override;

protected:
    int DefaultWidth() const override { return Size() > 0 ? Size() : 20; }
};

class TWideStringField : public TStringField {
    KEM_CLASS(TWideStringField, TStringField)
public:
    explicit TWideStringField(TComponent* owner);
};
