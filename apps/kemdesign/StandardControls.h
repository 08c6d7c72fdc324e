// Puts the platform's controls and data components on the palette and into streaming.
#pragma once

// Puts the platform's controls on the palette ("Standard" and "Additional") and its
// data components on "Data Access" with their property editors, and the form classes,
// data components and field classes into streaming: what the design host offers before
// the report designer's package registers the report components.
void RegisterStandardControls();
