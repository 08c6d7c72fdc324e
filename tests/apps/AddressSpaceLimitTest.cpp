#include "tests/support/FileBytes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
#define KEM_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KEM_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

// A photograph's worth of pixels: noise, which compresses as little as a photograph.
QByteArray NoisePng()
{
    QImage image(640, 480, QImage::Format_RGB32);
    QRandomGenerator random(47);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A form of one page whose page head shows four pictures, over the sample database.
QByteArray PictureForm()
{
    const QByteArray hex = (QByteArray(1, char(9)) + "TPngImage" + NoisePng()).toHex().toUpper();
    QByteArray data;
    for (qsizetype at = 0; at < hex.size(); at += 64)
        data += "\n            " + hex.mid(at, 64);
    QByteArray labels;
    for (int i = 0; i < 4; ++i)
        labels += QStringLiteral("        object Picture%1: TQorImageLabel\n"
                                 "          Left = %2\n"
                                 "          Top = 8\n"
                                 "          Width = 160\n"
                                 "          Height = 120\n")
                      .arg(i)
                      .arg(8 + i * 170)
                      .toLatin1()
            + "          Picture.Data = {" + data + "}\n        end\n";
    return "object Pictures: TForm\n"
           "  object SampleDb: TDatabase\n"
           "    DatabaseName = 'sample.db'\n"
           "  end\n"
           "  object Customers: TQuery\n"
           "    Database = SampleDb\n"
           "    SQL.Strings = (\n"
           "      'SELECT CustNo FROM Customers')\n"
           "  end\n"
           "  object CustomersSource: TDataSource\n"
           "    DataSet = Customers\n"
           "  end\n"
           "  object PictureReport: TQorReport\n"
           "    Visible = False\n"
           "    SuppressStatus = True\n"
           "    object PicturePage: TQorGrouppage\n"
           "      PageSetup.Size = psA4\n"
           "      PageHead = PageHead\n"
           "      DataSource = CustomersSource\n"
           "      object PageHead: TQorBand\n"
           "        Width = 698\n"
           "        Height = 140\n"
           "        Updatelevel = PageHeadLevel\n"
        + labels
        + "      end\n"
          "      object PageHeadLevel: TQorLevel\n"
          "      end\n"
          "    end\n"
          "  end\n"
          "end\n";
}

// The program to limit: the address sanitizer reserves more address space than any limit
// tried, so a sanitized build runs a kemreport built without it (scripts/test builds
// one), named by KEM_PLAIN_KEMREPORT; empty when there is none.
QString LimitedProgram()
{
#ifdef KEM_ADDRESS_SANITIZER
    return qEnvironmentVariable("KEM_PLAIN_KEMREPORT");
#else
    return QStringLiteral(KEM_KEMREPORT);
#endif
}

struct TLimitedRun {
    bool Crashed = true;
    int Code = -1;
    QString Out;
    QString Err;
};

class AddressSpaceLimitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(KEM_TEST_DATA_DIR "/customers.dfm"), Path("customers.dfm")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KEM_SAMPLE_DB), Path("sample.db")));
        QFile::setPermissions(Path("sample.db"), QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(WriteFileBytes(Path("pictures.dfm"), PictureForm()));
        ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("runtime")));
        QFile::setPermissions(Path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The system's font settings with a cache folder of the test's own before the
        // system's: a font folder that has no cache yet is scanned by the limited run,
        // whose scan fails for memory and would leave an empty cache where every later
        // program reads it.
        ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("fontconfig/cache")));
        ASSERT_TRUE(WriteFileBytes(Path("fontconfig/fonts.conf"),
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n  <cachedir>"
                + QFile::encodeName(Path("fontconfig/cache"))
                + "</cachedir>\n  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n</fontconfig>\n"));
    }

    QString Path(const char* name) const { return Dir.filePath(QLatin1String(name)); }

    // Runs kemreport in the folder with its address space limited to megabytes (none: 0).
    TLimitedRun Run(const QStringList& arguments, rlim_t megabytes) const
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path("runtime"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), Path("fontconfig/fonts.conf"));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(Dir.path());
        program.setChildProcessModifier([megabytes] {
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            if (megabytes) {
                const rlimit limit{megabytes << 20, megabytes << 20};
                ::setrlimit(RLIMIT_AS, &limit);
            }
        });
        program.start(LimitedProgram(), arguments);
        if (!program.waitForFinished(120000)) {
            program.kill();
            program.waitForFinished();
            return {};
        }
        return {program.exitStatus() != QProcess::NormalExit, program.exitCode(),
            QString::fromLocal8Bit(program.readAllStandardOutput()),
            QString::fromLocal8Bit(program.readAllStandardError())};
    }

    QTemporaryDir Dir;
};

} // namespace

// Under a limit of address space (ulimit -v) from about what the program needs to start
// up to what the run needs, memory runs out wherever the run is: in the fonts, in the
// PDF writer as it starts a page or ends the document. Every such run ends with exit code
// 1 and one line naming the file and the cause, the earlier output kept; at a limit the
// run fits in, it succeeds. No run aborts, crashes or prints a second line.
TEST_F(AddressSpaceLimitTest, MemoryThatRunsOutEndsTheRunInOneLine)
{
    if (LimitedProgram().isEmpty())
        GTEST_SKIP() << "the address sanitizer reserves more address space than any limit tried: "
                        "KEM_PLAIN_KEMREPORT names a kemreport built without it";
    ASSERT_EQ(Run({"run", "customers.dfm", "--to=file", "--output=pages.kem"}, 0).Code, 0);
    struct TCase {
        QStringList Arguments;
        QString File;
        QString Made;
    };
    const std::vector<TCase> cases = {
        {{"run", "customers.dfm", "--to=pdf", "--output=out.pdf"}, "customers.dfm", "3 pages to out.pdf\n"},
        {{"run", "pictures.dfm", "--to=pdf", "--output=out.pdf"}, "pictures.dfm", "1 page to out.pdf\n"},
        {{"print", "pages.kem", "--output=out.pdf"}, "pages.kem", "3 pages to out.pdf\n"},
    };
    const QStringList folder{"customers.dfm", "out.pdf", "pages.kem", "pictures.dfm", "sample.db"};
    int failed = 0;
    int made = 0;
    for (const TCase& c : cases) {
        for (rlim_t megabytes = 130; megabytes <= 220; megabytes += 10) {
            SCOPED_TRACE(c.Arguments.join(u' ').toStdString() + " under " + std::to_string(megabytes) + " MB");
            ASSERT_TRUE(WriteFileBytes(Path("out.pdf"), "earlier"));
            const TLimitedRun run = Run(c.Arguments, megabytes);
            if (run.Crashed) {
                ADD_FAILURE() << "ended by a signal or not in time: " << run.Err.toStdString();
            } else if (run.Code == 0) {
                ++made;
                EXPECT_EQ(run.Out.toStdString(), c.Made.toStdString());
                EXPECT_EQ(run.Err.toStdString(), "");
                EXPECT_TRUE(ReadBytes(Path("out.pdf")).startsWith("%PDF-"));
            } else {
                ++failed;
                EXPECT_EQ(run.Code, 1);
                EXPECT_EQ(run.Err.toStdString(),
                    QStringLiteral("%1: Not enough memory (the address space is limited to %2 MB, ulimit -v)\n")
                        .arg(c.File)
                        .arg(megabytes)
                        .toStdString());
                EXPECT_EQ(run.Out.toStdString(), "");
                EXPECT_EQ(ReadBytes(Path("out.pdf")), QByteArray("earlier"));
            }
            EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), folder);
        }
    }
    // The limits tried reach from memory that runs out to runs that fit.
    EXPECT_GT(failed, 0);
    EXPECT_GT(made, 0);
}
