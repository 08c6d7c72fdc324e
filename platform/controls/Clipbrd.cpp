// The system clipboard's text.
#include "platform/controls/Clipbrd.h"

#include "platform/rtl/Exceptions.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

QClipboard& System()
{
    // Only a GUI application has a clipboard: under a core-only application, or with none, the
    // cast gives null and every clipboard call raises EInvalidOperation instead.
    QClipboard* clipboard
        = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard)
        throw EInvalidOperation(QStringLiteral("Cannot open clipboard"));
    return *clipboard;
}

} // namespace

QString TClipboard::AsText() const { return System().text(); }

void TClipboard::SetAsText(const QString& text) { System().setText(text); }

// Text that is present but empty counts as no text.
bool TClipboard::HasText() const { return !System().text().isEmpty(); }

void TClipboard::Clear() { System().clear(); }

TClipboard& Clipboard()
{
    static TClipboard clipboard;
    return clipboard;
}
