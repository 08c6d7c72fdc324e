#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GlyphResources.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

// The platform library embeds no glyphs of its own; the subsystems' glyphs are tested
// where they are shown.
TEST(GlyphResources, AMissingGlyphIsAnErrorAndLeavesTheBitmap)
{
    EXPECT_FALSE(GlyphResourceExists(QStringLiteral("no such glyph")));
    TBitmap bitmap(3, 2);
    try {
        LoadGlyphResource(bitmap, QStringLiteral("no such glyph"), clBtnFace);
        FAIL() << "loaded";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Resource NO SUCH GLYPH not found"));
    }
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 2);
}
