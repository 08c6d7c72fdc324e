// Accumulators of a series of values: last, sum, count, minimum and maximum.
#include "report/QorCalc.h"

double TQorCalc::Average() const { return FCount == 0 ? 0.0 : FSum / FCount; }

Currency TQorCurrCalc::Average() const { return FCount == 0 ? Currency() : FSum / Currency::FromInt(FCount); }
