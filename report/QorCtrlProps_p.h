#pragma once

#include "platform/classes/PropertyBuilder.h"
#include "report/QorCtrl.h"

// The frame of a label (colour, border, alignment and margin) as the bar-code and
// rich-text labels publish it, with the stream defaults of labels.
template <class T>
void QorPublishLabelFrame(TPropertyBuilder<T>& p)
{
    p.Boolean("ParentColor", &T::ParentColor, &T::SetParentColor).Default(true);
    p.Boolean("Transparent", &T::Transparent, &T::SetTransparent).Default(true);
    p.Enum("BorderType", &T::BorderType, &T::SetBorderType).Default(btNone);
    p.Enum("AlignVertical", &T::AlignVertical, &T::SetAlignVertical).Default(laBottom);
    p.Enum("AlignHorizontal", &T::AlignHorizontal, &T::SetAlignHorizontal).Default(laLeft);
    p.Integer("BorderMargin", &T::BorderMargin, &T::SetBorderMargin).Default(2);
}
