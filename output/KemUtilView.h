// Shows a saved page file in a modal viewer.
#pragma once

#include <QString>

// Shows a saved page file in a modal viewer, maximized, and frees the viewer when it
// closes. Errors of loading (a file that is not a page file) reach the caller.
void KemFileView(const QString& fileName);
