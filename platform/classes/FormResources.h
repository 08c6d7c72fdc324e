// Form resources: the form files built into the program, by class name.
#pragma once

#include <QString>

class TComponent;

// Form resources: the form files of the system's own forms, embedded in the libraries
// (resources/forms/<subsystem>/<NAME>.dfm, see cmake/KemFormResources.cmake) and found
// by name, the form class's name in upper case (TKEMVIEWER). Names compare without
// regard to case.

bool FormResourceExists(const QString& name);
// The resource's text; raises EResNotFound "Resource <NAME> not found".
QString FormResourceText(const QString& name);
// Reads the resource named after instance's class into instance: its properties, the
// components it owns (kept in the published fields of their names), handlers bound by
// name, then Loaded. A form class's constructor calls it. Raises EResNotFound when the
// class has no resource.
void ReadFormResource(TComponent* instance);
