// True/false columns.
#pragma once

#include "platform/data/Field.h"

#include <optional>

// True/false columns. DisplayValues is "true text;false text".
class TBooleanField : public TField {
    KEM_CLASS(TBooleanField, TField)
public:
    explicit TBooleanField(TComponent* owner);

    const QString& DisplayValues() const { return FDisplayValues; }
    void SetDisplayValues(const QString& values);

    QString DisplayText() const override;
    QString AsString() const override;
    bool AsBoolean() const override;
    QVariant AsVariant() const override;

protected:
    int DefaultWidth() const override;

private:
    // The current value read once; nullopt for null.
    std::optional<bool> Read() const;

    QString FDisplayValues = QStringLiteral("True;False");
    QString FTrueText = QStringLiteral("True");
    QString FFalseText = QStringLiteral("False");
};
