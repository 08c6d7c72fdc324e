// How the rich-edit stand-in keeps rich text in a QTextDocument.
#pragma once

#include <QTextFormat>

// How the rich-edit stand-in keeps rich text in a QTextDocument. All lengths of block
// and image formats are twips. A table row is one block whose cells are separated by
// CellEnd tabs; its block format carries the row's geometry. A character format holds only what the text stated;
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
    CellEnd,                              // bool: the tab that closes a table cell
    CellEdges,                            // QList<int>: a table row's cell right edges
    CellAligns,                           // QList<int>: Qt::Alignment of each cell
    CellGap,                              // int: half the space between cells
    RowLeft,                              // int: left edge of the row's first cell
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
