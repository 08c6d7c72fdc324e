// Helpers the label units share, private to the report engine.
#pragma once

#include "platform/app/Screen.h"
#include "platform/classes/PropertyBuilder.h"
#include "report/QorCtrl.h"
#include "report/QorRtf.h"

class TFont;
class TQorVar;

// A font's point size in the designer, where the screen may differ from the resolution
// designed for: Trunc(size / screen pixels per inch x 96).
inline int QorDesignFontSize(int size) { return size * 96 / Screen->PixelsPerInch(); }

// Nothing but the page header and repeated bands has printed on the page yet.
bool QorAtPageTop(const TQorPage* page);

// The start of a label's print: false, with the label ended, when it does not print in
// this run (PrintOk refuses, or rich-text output and RtfPrint is off).
bool QorBeginLabelPrint(TQorLabel* label);

// What a label bound to a variable shows as its text: the variable's name, or a request
// to bind one.
QString QorVariableText(const TQorVar* var);

// A bound variable that a label painting in the designer may read: initialized on
// demand, and null when it is then not active or has no value to read.
TQorVar* QorDesignVariable(TQorVar* var);

// The look of a text-printing label as the text and total labels publish it.
template <class T>
void QorPublishLabelLook(TPropertyBuilder<T>& p, TQorHorizontalAlign alignDefault)
{
    p.Boolean("ParentColor", &T::ParentColor, &T::SetParentColor).Default(true);
    p.Boolean("Transparent", &T::Transparent, &T::SetTransparent).Default(true);
    p.Enum("ClipType", &T::ClipType, &T::SetClipType).Default(ctDefault);
    p.Enum("AlignVertical", &T::AlignVertical, &T::SetAlignVertical).Default(laBottom);
    p.Enum("AlignHorizontal", &T::AlignHorizontal, &T::SetAlignHorizontal).Default(alignDefault);
    p.Enum("BorderType", &T::BorderType, &T::SetBorderType).Default(btNone);
    p.Integer("RotateFont", &T::RotateFont, &T::SetRotateFont).Default(0);
    p.Enum("Shade", &T::Shade, &T::SetShade).Default(spNone);
    p.Integer("BorderMargin", &T::BorderMargin, &T::SetBorderMargin).Default(2);
}

// The rich-text tab alignment of a label's horizontal alignment.
TQorTabAlignment QorTabAlignment(TQorHorizontalAlign align);
// Pixels at pixelsPerInch as twips, rounded.
int QorTwips(int pixels, int pixelsPerInch);
// A tab, in the font without underline, then text in font.
void QorRtfTabText(TQorRtfFile* rtf, const TFont* font, const QString& text);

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
