#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThread>

#include <algorithm>

// Poppler's pdfinfo and pdftotext on a PDF file, for tests that check printed output.

// What the tool writes to its standard output; empty when it fails or hangs.
inline QString PdfToolOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The size of every sheet in whole points, turned portrait (the shorter side first).
inline QList<QSize> PdfSheetSizes(const QString& file)
{
    QList<QSize> sizes;
    const QString info = PdfToolOutput(QStringLiteral("pdfinfo"),
        {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("100000"), file});
    static const QRegularExpression line(QStringLiteral("Page +\\d+ size: +([0-9.]+) x ([0-9.]+) pts"));
    for (auto it = line.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        const int a = qRound(m.captured(1).toDouble());
        const int b = qRound(m.captured(2).toDouble());
        sizes << QSize(std::min(a, b), std::max(a, b));
    }
    return sizes;
}

// The text of one page (1-based).
inline QString PdfPageText(const QString& file, int page)
{
    return PdfToolOutput(QStringLiteral("pdftotext"),
        {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), file,
            QStringLiteral("-")});
}

// The content stream of one page (1-based), inflated: the page's drawing operators;
// empty when the page or its content cannot be read.
inline QByteArray PdfPageContent(const QString& file, int page)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString pdf = QString::fromLatin1(f.readAll());
    static const QRegularExpression pageObject(QStringLiteral("/Type\\s*/Page\\b[^>]*?/Contents\\s+(\\d+)\\s+0\\s+R"));
    auto match = pageObject.globalMatch(pdf);
    for (int i = 1; i < page && match.hasNext(); ++i)
        match.next();
    if (!match.hasNext())
        return {};
    const QString object = match.next().captured(1) + QStringLiteral(" 0 obj");
    const qsizetype at = pdf.indexOf(QRegularExpression(QStringLiteral("(^|\\s)") + object));
    const qsizetype open = at < 0 ? -1 : pdf.indexOf(QStringLiteral("stream"), at);
    if (open < 0)
        return {};
    qsizetype begin = open + 6;
    if (pdf.mid(begin, 2) == QStringLiteral("\r\n"))
        begin += 2;
    else if (pdf.mid(begin, 1) == QStringLiteral("\n"))
        ++begin;
    const qsizetype end = pdf.indexOf(QStringLiteral("endstream"), begin);
    if (end < 0)
        return {};
    const QByteArray data = pdf.mid(begin, end - begin).toLatin1();
    if (!pdf.mid(at, open - at).contains(QStringLiteral("/FlateDecode")))
        return data;
    // qUncompress takes the expected size first; it grows its buffer when that is short.
    const quint32 guess = quint32(data.size()) * 8 + 64;
    QByteArray framed;
    framed.append(char(guess >> 24)).append(char(guess >> 16)).append(char(guess >> 8)).append(char(guess));
    return qUncompress(framed + data);
}

// How many text objects (BT ... ET) a page's content holds.
inline int PdfTextBlocks(const QString& file, int page)
{
    int blocks = 0;
    for (const QByteArray& line : PdfPageContent(file, page).split('\n'))
        if (line.trimmed() == "BT")
            ++blocks;
    return blocks;
}

// A print queue writes its file while the test already sees it: waits until the file ends
// with the end-of-file marker and pdfinfo reads it, for at most timeoutMs.
inline bool WaitForWrittenPdf(const QString& file, int timeoutMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly) && f.size() > 16) {
            f.seek(std::max<qint64>(0, f.size() - 64));
            if (f.readAll().trimmed().endsWith("%%EOF") && !PdfToolOutput(QStringLiteral("pdfinfo"), {file}).isEmpty())
                return true;
        }
        QThread::msleep(100);
    }
    return false;
}
