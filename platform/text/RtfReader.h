// Reads rich text into a document, as the rich-edit control loads a stream.
#pragma once

#include <QByteArray>

class QTextDocument;

// Reads rich text into a document (which is cleared first), as the rich-edit control
// loads a stream: data that does not start with "{\rtf" is taken as plain text
// (UTF-16 or UTF-8 after a byte-order mark, else ANSI). Malformed input gives the
// best document that can be read from it: unbalanced braces, out-of-range numbers,
// deep nesting and cut-off hex or picture data never fail.
void RtfReadDocument(const QByteArray& data, QTextDocument& document);
