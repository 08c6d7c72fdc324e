// The run command's tests: each runs in a folder of its own holding the customers form
// and a copy of the sample database, and reads what the run made.
#pragma once

#include "apps/DumpCommand.h"
#include "platform/controls/Forms.h"
#include "platform/data/Database.h"

#include "RunFolderFixture.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <gtest/gtest.h>

// The dump of a page file: the number of pages its header states and, for every page,
// how many rectangles it fills (each band draws its border as four) and the texts it
// writes.
struct TPageFileSummary {
    int Pages = -1;
    QList<int> FillsPerPage;
    QList<QStringList> TextsPerPage;
};

inline TPageFileSummary Summarize(const QString& file)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    TPageFileSummary summary;
    if (DumpCommand({file}, o, e) != 0)
        return summary;
    o.flush();
    static const QRegularExpression text(QStringLiteral(" text out -?\\d+ -?\\d+ \"(.*)\"$"));
    for (const QString& line : out.split(u'\n')) {
        if (line.startsWith(QLatin1String("pages "))) {
            summary.Pages = line.mid(6).toInt();
        } else if (line.endsWith(QLatin1String(" page start"))) {
            summary.FillsPerPage << 0;
            summary.TextsPerPage << QStringList();
        } else if (summary.FillsPerPage.isEmpty()) {
            continue;
        } else if (line.contains(QLatin1String(" fill rect "))) {
            ++summary.FillsPerPage.last();
        } else if (const QRegularExpressionMatch m = text.match(line); m.hasMatch()) {
            summary.TextsPerPage.last() << m.captured(1);
        }
    }
    return summary;
}
// What the first report prints on each of its pages: the title and the customer numbers.
inline QList<QStringList> CustomerPages(int customers)
{
    QList<QStringList> pages;
    for (int i = 0; i < customers; ++i) {
        if (i % 4 == 0)
            pages << QStringList{QStringLiteral("Customers")};
        pages.last() << QString::number(1001 + i);
    }
    return pages;
}
// customers.dfm: a form as the design host writes it, holding the database "SampleDb"
// ('sample.db', found in the current folder), a query over the 12 customers, and two
// reports on 3 by 3 inch paper (2 inches printable at 96 pixels per inch) whose page
// header (30 pixels), detail and page footer (20) draw a border each. Report1's detail
// is 30 pixels high (four customers a page: 3 pages) and shows the customer number, its
// page header the title "Customers"; Report2's detail is 60 pixels high (two customers
// a page: 6 pages) and shows nothing.
const QString FormName = QStringLiteral("customers.dfm");

class RunCommandTest : public RunFolderTest {
protected:
    void TearDown() override
    {
        SetModalHandler(nullptr);
        RunFolderTest::TearDown();
    }

    // The form text with one replacement made.
    QByteArray FormWith(const QByteArray& before, const QByteArray& after) const
    {
        QByteArray text = ReadBytes(Path(FormName));
        EXPECT_TRUE(text.contains(before)) << before.toStdString();
        return text.replace(before, after);
    }

    // A copy of the sample database holding only the customers up to lastCustomer.
    QString SmallerDatabase(const QString& name, int lastCustomer) const
    {
        const QString path = Path(name);
        EXPECT_TRUE(QFile::copy(Path(QStringLiteral("sample.db")), path));
        TDatabase db(nullptr);
        db.SetDatabaseName(path);
        db.Open();
        db.Execute(QStringLiteral("DELETE FROM order_lines"));
        db.Execute(QStringLiteral("DELETE FROM orders"));
        db.Execute(QStringLiteral("DELETE FROM customers WHERE CustNo > ?"), {lastCustomer});
        db.Close();
        return path;
    }

    // The form with Report1's page footer showing PagesVar1, an expression variable whose
    // OnGetData names handler (of data type type), and Report1 in two passes or one.
    QByteArray FormWithPageOfPages(
        bool twoPass, const QByteArray& handler = "PageOfPages", const QByteArray& type = "dtypeString") const
    {
        const QByteArray text = FormWith("        Shade = spNone\n      end\n      object PageFoot1Level",
            "        Shade = spNone\n"
            "        object PagesLabel1: TQorvarlabel\n"
            "          Left = 0\n          Top = 0\n          Width = 185\n          Height = 20\n"
            "          Variable = PagesVar1\n"
            "        end\n"
            "      end\n      object PageFoot1Level");
        const QByteArray var = "      object PagesVar1: TQorExprVar\n"
                               "        Left = 0\n        Top = 0\n        Width = 0\n        Height = 0\n"
                               "        Visible = False\n        UpdateLevel = PageFoot1Level\n"
                               "        DataType = "
            + type + "\n        OnGetData = " + handler
            + "\n"
              "        AutoVar = False\n        ID = vidExprVar\n"
              "      end\n";
        QByteArray result
            = QByteArray(text).replace("        ID = vidDBVar\n      end\n    end\n  end\n  object Report2",
                "        ID = vidDBVar\n      end\n" + var + "    end\n  end\n  object Report2");
        EXPECT_NE(result, text);
        if (twoPass)
            result.replace("      ClipLabels = False\n", "      TwoPass = True\n      ClipLabels = False\n");
        return result;
    }
};
