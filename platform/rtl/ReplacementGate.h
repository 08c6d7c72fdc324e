// The step that puts a replacement file in place, which a command may hold back.
#pragma once

// Asked just before a replacement file is renamed onto the file it replaces: false keeps
// the earlier file, and the replacement raises EAbort. A command that can be stopped sets
// one, so that a stop comes either before the rename or, for that output, not at all.
using TReplacementGate = bool (*)();

// Sets the process's gate (null: every replacement goes in place); answers the earlier one.
TReplacementGate SetReplacementGate(TReplacementGate gate);
// Whether a replacement may go in place now.
bool PassReplacementGate();
