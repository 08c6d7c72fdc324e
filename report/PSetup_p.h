// Paper codes and sizes of page setups, private to the report engine.
#pragma once

#include "report/PSetup.h"

// The device-mode paper code of a size other than psUseCurrent.
int QorPaperCode(TQorPaperSize size);
// The size of a paper code; psUseCurrent for a code without a size of its own.
TQorPaperSize QorPaperSizeOf(int code);
