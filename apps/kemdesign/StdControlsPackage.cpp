// The design package of the platform's controls.
#include "apps/kemdesign/StandardControls.h"

// The package of the platform's controls, loaded by the design host like any other.
extern "C" void Register() { RegisterStandardControls(); }
