// Date and time columns, read as TDateTime.
#pragma once

#include "platform/data/Field.h"

#include <optional>

// Date and time columns, read as TDateTime. Without a display format a date shows
// in the short date format, a time in the long time format, both for a date-time.
class TDateTimeField : public TField {
    KEM_CLASS(TDateTimeField, TField)
public:
    explicit TDateTimeField(TComponent* owner);

    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& format)
    {
        if (format != FDisplayFormat)
            DisplayChanging();
        FDisplayFormat = format;
    }

    QString DisplayText() const override;
    QString AsString() const override;
    double AsFloat() const override;
    TDateTime AsDateTime() const override;
    QVariant AsVariant() const override;

protected:
    TDateTimeField(TComponent* owner, TFieldType type);
    int DefaultWidth() const override { return 18; }
    // The pattern used when DisplayFormat is empty.
    virtual QString DefaultFormat() const;

private:
    // The current value read once; nullopt for null.
    std::optional<TDateTime> Read() const;

    QString FDisplayFormat;
};

class TDateField : public TDateTimeField {
    KEM_CLASS(TDateField, TDateTimeField)
public:
    explicit TDateField(TComponent* owner);

protected:
    int DefaultWidth() const override { return 10; }
    QString DefaultFormat() const override;
};

class TTimeField : public TDateTimeField {
    KEM_CLASS(TTimeField, TDateTimeField)
public:
    explicit TTimeField(TComponent* owner);

protected:
    int DefaultWidth() const override { return 10; }
    QString DefaultFormat() const override;
};

// A date-time column declared as a time stamp.
class TSQLTimeStampField : public TDateTimeField {
    KEM_CLASS(TSQLTimeStampField, TDateTimeField)
public:
    explicit TSQLTimeStampField(TComponent* owner);
};
