#pragma once

#include <QString>

class TQorVar;

// What a label bound to a variable shows as its text: the variable's name, or a request
// to bind one.
QString QorVariableText(const TQorVar* var);

// A bound variable that a label painting in the designer may read: initialized on
// demand, and null when it is then not active or has no value to read.
TQorVar* QorDesignVariable(TQorVar* var);
