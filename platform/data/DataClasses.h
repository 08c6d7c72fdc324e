// Registers the data components and every persistent field class for streaming.
#pragma once

// Registers the data components and every persistent field class for streaming: what a
// form may hold of the data layer.
void RegisterDataClasses();
