// Whole-form entry points over TReader and TWriter.
#include "platform/classes/Streaming.h"

#include "platform/classes/Filer.h"
#include "platform/rtl/Encodings.h"
#include "platform/rtl/Streams.h"

QString DecodeFormText(const QByteArray& bytes)
{
    // DetectEncoding reports the length of any byte-order mark in preamble and falls back to UTF-8
    // when it finds none; the mark is cut off before decoding.
    int preamble = 0;
    const TEncoding encoding = DetectEncoding(bytes, TEncoding::Utf8, preamble);
    const QByteArray body = bytes.mid(preamble);
    // A byte-order mark or a detected encoding other than UTF-8 settles the decoding at once.
    if (encoding != TEncoding::Utf8 || preamble > 0)
        return DecodeText(body, encoding);
    const QString utf8 = QString::fromUtf8(body);
    // Without a mark, the bytes count as UTF-8 only if decoding and encoding again gives them back
    // unchanged; a lone 0xE9 byte turns into a replacement character, fails this test and is read
    // as Ansi instead.
    if (utf8.toUtf8() == body)
        return utf8;
    return DecodeText(body, TEncoding::Ansi);
}

TComponent* ReadComponentText(const QString& text, TComponent* root, TComponent* owner)
{
    return ReadComponentObjects(ParseFormText(text), root, owner);
}

TComponent* ReadComponentObjects(const std::vector<TFormObject>& nodes, TComponent* root, TComponent* owner)
{
    TReader reader;
    TComponent* result = reader.ReadRootObject(nodes, root, owner);
    // EndLoading can throw after the root is already built. A root made here (root null) is freed
    // before the rethrow, while a root the caller passed in stays with the caller.
    try {
        reader.EndLoading();
    } catch (...) {
        if (!root)
            Free(result);
        throw;
    }
    return result;
}

TComponent* ReadComponentStream(TStream& stream, TComponent* root, TComponent* owner)
{
    // Reads from the current position to the end; a zero or negative remainder gives an empty
    // buffer and skips ReadBuffer.
    const qint64 size = stream.Size() - stream.Position();
    QByteArray bytes(size > 0 ? size : 0, Qt::Uninitialized);
    if (size > 0)
        stream.ReadBuffer(bytes.data(), size);
    return ReadComponentText(DecodeFormText(bytes), root, owner);
}

QString WriteComponentText(TComponent* root)
{
    TWriter writer;
    writer.WriteRootComponent(root);
    return writer.Text();
}

void WriteComponentStream(TStream& stream, TComponent* root)
{
    // Written as UTF-8 with no byte-order mark, which DecodeFormText accepts through its
    // round-trip test.
    const QByteArray bytes = WriteComponentText(root).toUtf8();
    stream.WriteBuffer(bytes.constData(), bytes.size());
}

QString ComponentsToText(const std::vector<TComponent*>& components)
{
    TWriter writer;
    // Null entries are skipped, and each component becomes its own top-level object in the one
    // text.
    for (TComponent* c : components)
        if (c)
            writer.WriteComponentAsRoot(c);
    return writer.Text();
}

std::vector<TComponent*> ComponentsFromText(const QString& text, TComponent* owner, TComponent* parent)
{
    TReader reader;
    return reader.ReadComponents(text, owner, parent);
}
