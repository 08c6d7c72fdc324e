/*
 * Replays each .rtf in the test data folder, of which there must be at least ten. Each file loads
 * into TRichEditText, and its text length must match GetTextLengthEx and not exceed the input's
 * bytes. The text is then rendered in consecutive 2×1-inch ranges until its end. One recording DC
 * serves every file, and its recorded calls are cleared after each file.
 */
#include "platform/gdi/GdiDevice.h"
#include "platform/text/RichEdit.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Replays the malformed documents the reader must survive (the fuzz target's
// regression corpus): each reads, and its ranges cover the text with progress.
TEST(RtfCorpusTest, MalformedDocumentsReadAndPaginate)
{
    QDir dir(QStringLiteral(KEM_TEST_DATA_DIR "/rtf"));
    const QStringList files = dir.entryList({"*.rtf"}, QDir::Files);
    ASSERT_GE(files.size(), 10);
    HDC dc = GdiCreateRecordingDC(GdiScreenDeviceInfo());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray data = file.readAll();
        TRichEditText edit;
        edit.LoadRtf(data);
        const int length = edit.GetTextLengthEx({GTL_PRECISE, 0});
        EXPECT_EQ(edit.Text().size(), length);
        EXPECT_LE(length, data.size());
        LONG from = 0;
        while (from < length) {
            FORMATRANGE fr;
            fr.hdc = fr.hdcTarget = dc;
            // 2880×1440 twips is two inches by one inch.
            fr.rc = fr.rcPage = RECT{0, 0, 2880, 1440};
            fr.chrg = {from, -1};
            LONG next = edit.FormatRange(true, &fr);
            // ASSERT stops at the first range that does not advance; otherwise the while loop
            // would never end.
            ASSERT_GT(next, from);
            from = next;
        }
        GdiClearRecordedCalls(dc);
    }
    DeleteDC(dc);
}

} // namespace
