// The system clipboard's text.
#pragma once

#include <QString>

// The system clipboard's text.
class TClipboard {
public:
    QString AsText() const;
    void SetAsText(const QString& text);
    bool HasText() const;
    void Clear();
};

TClipboard& Clipboard();
