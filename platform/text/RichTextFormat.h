#pragma once

#include <QTextFormat>

// How the rich-edit stand-in keeps rich text in a QTextDocument. All lengths of block
// and image formats are twips. A character format holds only what the text stated;
// what it leaves open takes the document's default character attributes when laid out.
namespace RichText {

enum : int {
    Face = QTextFormat::UserProperty + 1, // QString: face name from the font table
    PitchAndFamily,                       // int: LOGFONT pitch and family byte
    Charset,                              // int: LOGFONT character set
    HalfPoints,                           // int: font size in half points
    Color,                                // int: COLORREF of the text
    Highlight,                            // int: COLORREF of the background
    PictureKind,                          // int: TPictureKind of an image format
};

// What an image format's name refers to among the document's resources: a QImage
// (ImageResource) or the bytes of a metafile as TMetafile loads them (UserResource).
enum TPictureKind : int { NoPicture, RasterPicture, MetafilePicture };

// Document properties (QTextDocument::setMetaInformation is too narrow; these live as
// dynamic properties of the document object).
inline constexpr const char* DefaultFace = "kemDefaultFace";
inline constexpr const char* DefaultPitchAndFamily = "kemDefaultPitchAndFamily";
inline constexpr const char* DefaultCharset = "kemDefaultCharset";

// Sizes of the rich-edit defaults.
inline constexpr int DefaultHalfPoints = 24;
inline constexpr int DefaultTabTwips = 720;

} // namespace RichText
