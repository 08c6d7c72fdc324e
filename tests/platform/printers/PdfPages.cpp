/*
 * Reads PDF files back through the poppler command-line tools. PdfPages parses pdfinfo's per-page
 * size and rotation lines. InkAlongLongSide renders one page to a gray PNG and measures where its
 * dark pixels lie. Each tool gets 30 seconds. A failed run fails the current test and returns an
 * empty list or false.
 */
#include "PdfPages.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

std::vector<TPdfPage> PdfPages(const QString& fileName)
{
    QProcess info;
    // Giving a first and a last page makes pdfinfo print a size line and a rotation line for each
    // page in that range, not just the first page's size.
    info.start(QStringLiteral("pdfinfo"),
        {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("9999"), fileName});
    if (!info.waitForFinished(30000) || info.exitCode() != 0) {
        ADD_FAILURE() << "pdfinfo failed on " << fileName.toStdString() << ": "
                      << info.readAllStandardError().toStdString();
        return {};
    }
    std::vector<TPdfPage> pages;
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpression size(
        QStringLiteral(R"(^Page\s+(\d+) size:\s+([\d.]+) x ([\d.]+) pts)"), QRegularExpression::MultilineOption);
    const QRegularExpression rotation(
        QStringLiteral(R"(^Page\s+(\d+) rot:\s+(\d+))"), QRegularExpression::MultilineOption);
    // Pages are appended in the order their size lines appear, with sizes rounded to whole points:
    // 595.276 x 841.89 becomes 595 x 842. Rotations are then set by page number, and a number
    // outside the list is ignored.
    for (auto it = size.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        pages.push_back(
            {QSize(int(std::lround(m.captured(2).toDouble())), int(std::lround(m.captured(3).toDouble()))), 0});
    }
    for (auto it = rotation.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const size_t page = m.captured(1).toULongLong();
        if (page >= 1 && page <= pages.size())
            pages[page - 1].Rotation = m.captured(2).toInt();
    }
    return pages;
}

bool InkAlongLongSide(const QString& fileName, int page)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    QProcess render;
    // At 36 dpi in gray, -singlefile writes exactly base.png, with no page number added to the
    // name.
    render.start(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("36"), QStringLiteral("-gray"), QStringLiteral("-png"),
            QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
            QString::number(page), fileName, base});
    if (!render.waitForFinished(30000) || render.exitCode() != 0) {
        ADD_FAILURE() << "pdftoppm failed on " << fileName.toStdString();
        return false;
    }
    const QImage image(base + QStringLiteral(".png"));
    QRect ink;
    // The ink rectangle grows to cover every pixel darker than gray 160, so it ends up as the
    // bounding box of the page's dark marks.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                ink |= QRect(x, y, 1, 1);
    if (ink.isEmpty()) {
        ADD_FAILURE() << "page " << page << " of " << fileName.toStdString() << " holds no ink";
        return false;
    }
    const bool wide = image.width() > image.height();
    return wide ? ink.width() > ink.height() : ink.height() > ink.width();
}
