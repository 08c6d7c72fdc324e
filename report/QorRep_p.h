// Helpers the report model's units share, private to the report engine.
#pragma once

#include "platform/app/Application.h"
#include "platform/classes/Component.h"
#include "platform/rtl/Exceptions.h"

#include <utility>
#include <vector>

class TControl;
class TKemCanvas;
class TQorLabel;
class TQorBand;
class TQorPage;

// About 10,000 inches at 96 pixels per inch: a few such measures still add up in an int.
inline constexpr int QorMaxExtent = 1 << 20;

// Raises EPropertyError when a measure of a band or label (a position, size, margin or bar
// width, in pixels) lies beyond any paper: sums of such measures must not overflow while
// printing.
void QorCheckExtent(const char* name, int value);
// QorCheckExtent for each of a control's Left, Top, Width and Height.
void QorCheckBounds(int left, int top, int width, int height);

// Component states the report model asks about.
inline bool QorDesigning(const TComponent* c) { return c->ComponentState().Contains(csDesigning); }

inline bool QorDestroying(const TComponent* c) { return c->ComponentState().Contains(csDestroying); }

// Being loaded or read from a stream.
inline bool QorReading(const TComponent* c)
{
    return c->ComponentState().Contains(csLoading) || c->ComponentState().Contains(csReading);
}

// A part read onto a parent it refuses: the silent abort of its parent change becomes an
// error naming both, so that a malformed form does not fail unseen.
template <class F>
void QorReadParent(const TComponent* self, const TComponent* parent, F setParent)
{
    try {
        setParent();
    } catch (const EAbort&) {
        throw EInvalidOperation(
            QStringLiteral("%1 cannot be the parent of %2").arg(parent->ClassName(), self->ClassName()));
    }
}

// Sub, overlay, sub-data and data header and footer bands hang from another band.
bool QorIsAttachedBand(const TQorBand* band);
// Enters band in (or takes it out of) the page's list of its attached kind, if any.
void QorRegisterBandKind(TQorPage* page, TQorBand* band, bool insert);

// At run time a control with a font of its own keeps the font's pixel height while the
// font takes the report's resolution, so that the report prints at the size it was laid
// out with.
void QorAdoptPixelsPerInch(TControl* control, int pixelsPerInch);

// A variable's message from the string table, its "%s" replaced by the variable's name.
QString QorVarMessage(int id, const TComponent* var);

// The canvas of the page's output job; printing without one raises.
TKemCanvas* QorPrintCanvas(TQorPage* page, const TComponent* printer);

// The data header and data footer bands of a sub-data band's list (null when absent).
std::pair<TQorBand*, TQorBand*> QorDataHeadAndFoot(const std::vector<TQorBand*>& list);

// A print event of a band or label: an exception is shown through the application's
// exception handler and printing goes on.
template <class Event, class Sender>
void QorFirePrintEvent(const Event& event, Sender* sender)
{
    if (!event)
        return;
    try {
        event(sender);
    } catch (...) {
        Application->HandleException(sender);
    }
}

// The answer of a print-when handler, false until it says otherwise; one that raises
// means no print, without a message.
template <class Event, class Sender>
bool QorAskPrintWhen(const Event& event, Sender* sender)
{
    bool result = false;
    try {
        event(sender, result);
    } catch (...) {
        result = false;
    }
    return result;
}

// A label's tab stop in rich text, and its place among the labels of its row: its
// alignment point.
int QorTabPosition(const TQorLabel* label);
