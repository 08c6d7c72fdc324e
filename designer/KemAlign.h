// Lines up the labels selected in the form designer.
#pragma once

class TQorPage;

// Lines up the labels of page that are selected in the form designer: mode 0 left
// edges, 1 centres, 2 right edges to the first selected label, 3 the selection
// centred on the printable width; any other mode aligns like 0. Only Left changes.
// A page whose owner is not a designed form has no selection to align.
void KemAlignLabel(TQorPage* page, int mode);
