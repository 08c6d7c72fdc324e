#include "output/KemFile.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Loads a page file through the filer and replays every page at two resolutions;
// answers the message of the first failure, empty when all went well.
QString LoadAndPlay(const QByteArray& bytes)
{
    try {
        TBytesStream in(bytes);
        TKemFiler filer;
        filer.LoadFromStream(in);
        auto* file = static_cast<TKemKemFile*>(filer.KemFile());
        for (int dpi : {96, 600}) {
            TGdiDeviceInfo info;
            info.PixelsPerInchX = info.PixelsPerInchY = dpi;
            HDC dc = GdiCreateRecordingDC(info);
            try {
                for (int page = 1; page <= file->PageCount(); ++page)
                    file->PlayPage(dc, page);
            } catch (...) {
                DeleteDC(dc);
                throw;
            }
            DeleteDC(dc);
        }
        TBytesStream saved;
        file->SaveToStream(saved);
        return {};
    } catch (const Exception& e) {
        return e.Message().isEmpty() ? QStringLiteral("(no message)") : e.Message();
    }
}

// Every malformed file of the corpus fails with a message and never reads out of bounds
// (the sanitizers watch); the valid ones load, replay and save.
TEST(KemFileCorpus, MalformedFilesFailCleanly)
{
    const QDir dir(QStringLiteral(KEM_TEST_DATA_DIR "/kem-corpus"));
    const QStringList names = dir.entryList({QStringLiteral("*.kem")}, QDir::Files, QDir::Name);
    ASSERT_GE(names.size(), 20);
    for (const QString& name : names) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString failure = LoadAndPlay(f.readAll());
        if (name.startsWith(QStringLiteral("valid-")))
            EXPECT_TRUE(failure.isEmpty()) << name.toStdString() << ": " << failure.toStdString();
        else
            EXPECT_FALSE(failure.isEmpty()) << name.toStdString();
    }
}

} // namespace
