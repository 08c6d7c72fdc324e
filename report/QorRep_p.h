#pragma once

#include "platform/classes/Component.h"
#include "platform/rtl/Exceptions.h"

#include <utility>
#include <vector>

class TControl;
class TKemCanvas;
class TQorBand;
class TQorPage;

// Component states the report model asks about.
inline bool QorDesigning(const TComponent* c)
{
    return c->ComponentState().Contains(csDesigning);
}

inline bool QorDestroying(const TComponent* c)
{
    return c->ComponentState().Contains(csDestroying);
}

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
