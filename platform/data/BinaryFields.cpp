// Columns of bytes.
#include "platform/classes/PropertyBuilder.h"
#include "platform/data/BinaryFields.h"

#include "platform/rtl/Encodings.h"
#include "platform/rtl/Streams.h"

// Registers each field class without adding properties of its own.
KEM_CLASS_IMPL(TBinaryField) {}
KEM_CLASS_IMPL(TBytesField) {}
KEM_CLASS_IMPL(TVarBytesField) {}
KEM_CLASS_IMPL(TBlobField) {}
KEM_CLASS_IMPL(TMemoField) {}
KEM_CLASS_IMPL(TWideMemoField) {}
KEM_CLASS_IMPL(TGraphicField) {}

namespace {

// Text values are stored as strings; their bytes are their UTF-8 form unless the
// field asks for UTF-16.
QByteArray BytesOf(const QVariant& v, bool wide)
{
    // A null value gives no bytes, and a byte array is returned as stored.
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    const QString s = v.toString();
    if (!wide)
        return s.toUtf8();
    // Wide text is UTF-16 little-endian, low byte first. For example, 'A' (0x0041) becomes the
    // bytes 0x41 and 0x00.
    QByteArray bytes;
    bytes.reserve(s.size() * 2);
    for (QChar c : s) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace

TBinaryField::TBinaryField(TComponent* owner) : TBinaryField(owner, ftBytes) {}

TBinaryField::TBinaryField(TComponent* owner, TFieldType type) : TField(owner)
{
    SetDataType(type);
    // Binary fields start with a size of 16.
    SetSize(16);
}

QByteArray TBinaryField::AsBytes() const { return BytesOf(RawValue(), false); }

// Latin-1 maps each byte to exactly one character, so the string has one character per byte.
QString TBinaryField::AsString() const { return QString::fromLatin1(AsBytes()); }

// A fixed label stands in for the bytes; a null value shows nothing.
QString TBinaryField::DisplayText() const { return IsNull() ? QString() : QStringLiteral("(Bytes)"); }

QVariant TBinaryField::AsVariant() const { return IsNull() ? QVariant() : QVariant(AsBytes()); }

TBytesField::TBytesField(TComponent* owner) : TBinaryField(owner, ftBytes) {}
TBytesField::TBytesField(TComponent* owner, TFieldType type) : TBinaryField(owner, type) {}
TVarBytesField::TVarBytesField(TComponent* owner) : TBytesField(owner, ftVarBytes) {}

TBlobField::TBlobField(TComponent* owner) : TBlobField(owner, ftBlob) {}

TBlobField::TBlobField(TComponent* owner, TFieldType type) : TField(owner) { SetDataType(type); }

// Only ftWideMemo fields encode their text as UTF-16. Every other blob uses UTF-8.
QByteArray TBlobField::AsBytes() const { return BytesOf(RawValue(), DataType() == ftWideMemo); }

QString TBlobField::AsString() const { return QString::fromLatin1(AsBytes()); }

QString TBlobField::DisplayText() const
{
    // Lower case marks a null value, upper case one with data. For example, a type name of Memo
    // gives "(memo)" or "(MEMO)".
    const QString name = QLatin1Char('(') + BlobTypeName() + QLatin1Char(')');
    return IsNull() ? name.toLower() : name.toUpper();
}

QVariant TBlobField::AsVariant() const { return IsNull() ? QVariant() : QVariant(AsBytes()); }

void TBlobField::SaveToStream(TStream& stream) const
{
    // A null or empty value writes nothing to the stream.
    const QByteArray bytes = AsBytes();
    if (!bytes.isEmpty())
        stream.WriteBuffer(bytes.constData(), bytes.size());
}

TMemoField::TMemoField(TComponent* owner) : TMemoField(owner, ftMemo) {}
TMemoField::TMemoField(TComponent* owner, TFieldType type) : TBlobField(owner, type) {}
TWideMemoField::TWideMemoField(TComponent* owner) : TMemoField(owner, ftWideMemo) {}
TGraphicField::TGraphicField(TComponent* owner) : TBlobField(owner, ftGraphic) {}

QString TMemoField::AsString() const
{
    QVariant holder;
    const QVariant& v = RawValue(holder);
    if (v.isNull())
        return {};
    // Text that is stored as a string is returned unchanged.
    if (v.typeId() != QMetaType::QByteArray)
        return v.toString();
    if (DataType() == ftWideMemo) {
        const QByteArray b = v.toByteArray();
        QString s;
        // Byte pairs are read low byte first, and an odd trailing byte is dropped. For example, 41
        // 00 42 gives "A".
        for (qsizetype i = 0; i + 1 < b.size(); i += 2)
            s.append(QChar(char16_t(uchar(b[i]) | (uchar(b[i + 1]) << 8))));
        return s;
    }
    // Bytes of a non-wide memo are decoded as UTF-8.
    return DecodeText(v.toByteArray(), TEncoding::Utf8);
}

// The variant holds the decoded text rather than the bytes that TBlobField returns.
QVariant TMemoField::AsVariant() const { return IsNull() ? QVariant() : QVariant(AsString()); }
