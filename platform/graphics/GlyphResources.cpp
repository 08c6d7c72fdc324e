// Glyph images of the controls and the designer, by name.
#include "platform/graphics/GlyphResources.h"

#include "platform/gdi/GdiTypes.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Exceptions.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Both the existence check and the loader upper-case the name, so "open" and "OPEN" reach the same
// resource path.
QString ResourcePath(const QString& name) { return QStringLiteral(":/kem/glyphs/%1.svg").arg(name.toUpper()); }

} // namespace

bool GlyphResourceExists(const QString& name) { return QFile::exists(ResourcePath(name)); }

void LoadGlyphResource(TBitmap& bitmap, const QString& name, TColor background)
{
    QFile file(ResourcePath(name));
    if (!file.open(QIODevice::ReadOnly))
        throw EResNotFound(QStringLiteral("Resource %1 not found").arg(name.toUpper()));
    QSvgRenderer renderer(file.readAll());
    const QSize size = renderer.defaultSize();
    // A picture that does not parse, or that has no positive default size, cannot be drawn at its
    // own size and is refused.
    if (!renderer.isValid() || size.isEmpty())
        throw EInvalidGraphic(QStringLiteral("Glyph %1 is no picture").arg(name.toUpper()));
    // System colours are resolved through ColorToRGB. The COLORREF's bytes are then split into
    // red, green and blue for Qt.
    const COLORREF rgb = ColorToRGB(background);
    // The image has no alpha channel, so the parts the SVG leaves uncovered keep the background
    // colour.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
    QPainter painter(&image);
    renderer.render(&painter);
    // The painter is ended before the image is handed to the bitmap, so all drawing is finished by
    // then.
    painter.end();
    bitmap.SetImage(image);
}
