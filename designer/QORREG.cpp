#include "designer/QORREG.h"

// The report components are not built yet: there is nothing to register.
extern "C" void Register() {}
