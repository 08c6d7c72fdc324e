// Base of fonts, pens and brushes.
#include "platform/graphics/GraphicsObject.h"

#include "platform/classes/PropertyBuilder.h"

KEM_CLASS_IMPL(TGraphicsObject) {}

void TGraphicsObject::Changed() { FOnChange(this); }
