#include "PdfPages.h"

#include <QProcess>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

std::vector<TPdfPage> PdfPages(const QString& fileName)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                           QStringLiteral("9999"), fileName});
    if (!info.waitForFinished(30000) || info.exitCode() != 0) {
        ADD_FAILURE() << "pdfinfo failed on " << fileName.toStdString() << ": "
                      << info.readAllStandardError().toStdString();
        return {};
    }
    std::vector<TPdfPage> pages;
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpression size(QStringLiteral(R"(^Page\s+(\d+) size:\s+([\d.]+) x ([\d.]+) pts)"),
                                  QRegularExpression::MultilineOption);
    const QRegularExpression rotation(QStringLiteral(R"(^Page\s+(\d+) rot:\s+(\d+))"),
                                      QRegularExpression::MultilineOption);
    for (auto it = size.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        pages.push_back({QSize(int(std::lround(m.captured(2).toDouble())), int(std::lround(m.captured(3).toDouble()))), 0});
    }
    for (auto it = rotation.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const size_t page = m.captured(1).toULongLong();
        if (page >= 1 && page <= pages.size())
            pages[page - 1].Rotation = m.captured(2).toInt();
    }
    return pages;
}
