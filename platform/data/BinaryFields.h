// Columns of bytes.
#pragma once

#include "platform/data/Field.h"

#include <QByteArray>

// Columns of bytes. AsString gives each byte as one character (Latin-1).
class TBinaryField : public TField {
    KEM_CLASS(TBinaryField, TField)
public:
    explicit TBinaryField(TComponent* owner);

    QString DisplayText() const override;
    QString AsString() const override;
    QVariant AsVariant() const override;
    QByteArray AsBytes() const;

protected:
    TBinaryField(TComponent* owner, TFieldType type);
};

class TBytesField : public TBinaryField {
    KEM_CLASS(TBytesField, TBinaryField)
public:
    explicit TBytesField(TComponent* owner);

protected:
    TBytesField(TComponent* owner, TFieldType type);
};

class TVarBytesField : public TBytesField {
    KEM_CLASS(TVarBytesField, TBytesField)
public:
    explicit TVarBytesField(TComponent* owner);
};

// Large binary values. DisplayText is the type in brackets: upper case when there
// is a value, lower case for null ("(BLOB)", "(blob)").
class TBlobField : public TField {
    KEM_CLASS(TBlobField, TField)
public:
    explicit TBlobField(TComponent* owner);

    bool IsBlob() const override { return true; }
    QString DisplayText() const override;
    QString AsString() const override;
    QVariant AsVariant() const override;
    QByteArray AsBytes() const;
    int BlobSize() const { return int(AsBytes().size()); }
    // Writes the value's bytes at the stream's position; nothing for null.
    void SaveToStream(TStream& stream) const;

protected:
    TBlobField(TComponent* owner, TFieldType type);
    virtual QString BlobTypeName() const { return QStringLiteral("Blob"); }
};

// Text kept as a blob: the bytes are its UTF-8 encoding.
class TMemoField : public TBlobField {
    KEM_CLASS(TMemoField, TBlobField)
public:
    explicit TMemoField(TComponent* owner);

    QString AsString() const override;
    QVariant AsVariant() const override;

protected:
    TMemoField(TComponent* owner, TFieldType type);
    QString BlobTypeName() const override { return QStringLiteral("Memo"); }
};

// Text kept as a blob: the bytes are its UTF-16 (little-endian) encoding.
class TWideMemoField : public TMemoField {
    KEM_CLASS(TWideMemoField, TMemoField)
public:
    explicit TWideMemoField(TComponent* owner);

protected:
    QString BlobTypeName() const override { return QStringLiteral("WideMemo"); }
};

// An image file's bytes (BMP, PNG, JPEG, ...).
class TGraphicField : public TBlobField {
    KEM_CLASS(TGraphicField, TBlobField)
public:
    explicit TGraphicField(TComponent* owner);

protected:
    QString BlobTypeName() const override { return QStringLiteral("Graphic"); }
};
