/*
 * Tests for ViewCommand, which takes the command's arguments plus output and error streams and
 * returns an exit code. View runs it with both streams captured in strings and keeps the code and
 * the error text. The fixture fixes the screen at 96 pixels per inch before each test, and
 * afterwards clears any modal handler and sets the resolution back to 0. The first test saves a
 * page file and installs a modal handler that reads the viewer's page caption and closes the
 * viewer, so the command can return. The second test expects code 2 with a message and the usage
 * text for argument errors, and code 1 for a file that cannot be viewed.
 */
#include "apps/ViewCommand.h"

#include "output/KemFile.h"
#include "output/KemView.h"
#include "platform/app/Screen.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// The result of one run: the exit code and everything written to the error stream; the output
// stream's text is dropped.
struct TViewed {
    int Code = 0;
    QString Err;
};

TViewed View(const QStringList& arguments)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    TViewed result;
    result.Code = ViewCommand(arguments, o, e);
    // The stream may still hold buffered text, so it is flushed before err is copied; without this
    // the expected message could be missing from Err.
    e.flush();
    result.Err = err;
    return result;
}

class ViewCommandTest : public ::testing::Test {
protected:
    void SetUp() override { Screen->SetPixelsPerInch(96); }
    // Both the handler and the resolution are global, so they are reset here to keep one test's
    // setup from reaching the next.
    void TearDown() override
    {
        SetModalHandler(nullptr);
        Screen->SetPixelsPerInch(0);
    }
    QTemporaryDir Dir;
};

TEST_F(ViewCommandTest, ShowsThePageFileUntilTheViewerCloses)
{
    TKemKemFile file;
    file.BeginDoc();
    file.NewPage();
    file.EndDoc();
    const QString name = Dir.filePath(QStringLiteral("two.kem"));
    file.SaveToFile(name);
    QString label;
    // The handler gets the form that would be shown modally; closing it lets ViewCommand return
    // instead of waiting for a user. The reference dynamic_cast throws if the form is not a
    // TKemViewer, which fails the test.
    SetModalHandler([&](TCustomForm& form) {
        auto& viewer = dynamic_cast<TKemViewer&>(form);
        label = viewer.PageNum->Caption();
        viewer.Close();
    });
    // BeginDoc, one NewPage and EndDoc are expected to give a two-page file, so the viewer opens
    // on "Page: 1/2".
    const TViewed viewed = View({name});
    EXPECT_EQ(viewed.Code, 0);
    EXPECT_EQ(label, QStringLiteral("Page: 1/2"));
}

TEST_F(ViewCommandTest, UsageAndBadFilesAreReported)
{
    // Every argument error ends with this usage text, after the prefixed message.
    const QString usage = QStringLiteral("\nusage: kemreport view FILE.kem\n");
    struct Case {
        QStringList arguments;
        QString message;
    };
    const Case cases[] = {
        {{}, QStringLiteral("the page file is missing")},
        {{QStringLiteral("a.kem"), QStringLiteral("b.kem")}, QStringLiteral("unexpected argument \"b.kem\"")},
        {{QStringLiteral("a.kem"), QStringLiteral("--zoom=50")}, QStringLiteral("unknown option \"--zoom=50\"")},
    };
    // Each bad argument list must give exit code 2 and exactly "kemreport view: " + message +
    // usage on the error stream.
    for (const Case& c : cases) {
        const TViewed viewed = View(c.arguments);
        EXPECT_EQ(viewed.Code, 2);
        EXPECT_EQ(viewed.Err, QStringLiteral("kemreport view: ") + c.message + usage);
    }
    const QString bad = Dir.filePath(QStringLiteral("bad.kem"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 300 bytes of 'x' make a file that exists and can be read but does not have the KEM format.
    f.write(QByteArray(300, 'x'));
    f.close();
    const TViewed viewed = View({bad});
    EXPECT_EQ(viewed.Code, 1);
    EXPECT_EQ(viewed.Err, bad + QStringLiteral(": ERROR: not an KEM file\n"));
    // For a file that does not exist, only the exit code is checked, not the message.
    EXPECT_EQ(View({Dir.filePath(QStringLiteral("missing.kem"))}).Code, 1);
}

} // namespace
