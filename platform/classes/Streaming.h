// Whole-form entry points over TReader and TWriter.
#pragma once

#include "platform/classes/Component.h"

#include <vector>

class TStream;
struct TFormObject;

// Whole-form entry points over TReader and TWriter.

// Reads a form text into root, or, when root is null, into a new instance of the
// registered class that the text names, owned by owner. Unresolved references to
// other roots raise EReadError.
TComponent* ReadComponentText(const QString& text, TComponent* root = nullptr, TComponent* owner = nullptr);
// The same from parsed text (ParseFormText), for callers that look at the objects
// before they are read.
TComponent* ReadComponentObjects(
    const std::vector<TFormObject>& nodes, TComponent* root = nullptr, TComponent* owner = nullptr);
// The same from the rest of a stream (UTF-8 or UTF-16 with byte-order mark; bytes that
// are not UTF-8 are read as Windows-1252).
TComponent* ReadComponentStream(TStream& stream, TComponent* root = nullptr, TComponent* owner = nullptr);

// Form text from its bytes: UTF-8 or UTF-16 with byte-order mark; bytes that are not
// UTF-8 are read as Windows-1252.
QString DecodeFormText(const QByteArray& bytes);

QString WriteComponentText(TComponent* root);
// Writes the text (UTF-8; ASCII but for names in other scripts) at the stream's position.
void WriteComponentStream(TStream& stream, TComponent* root);

// The clipboard form of components: each with its children as a top-level object,
// references named as seen from its owner.
QString ComponentsToText(const std::vector<TComponent*>& components);
// Pastes clipboard text: new components owned by owner and parented on parent, names
// that are taken changed to the next free one (Label1 -> Label2), references among
// the pasted components following the new names.
std::vector<TComponent*> ComponentsFromText(const QString& text, TComponent* owner, TComponent* parent = nullptr);
