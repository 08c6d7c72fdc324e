// kemreport dump FILE.kem: a page file's header, printer setup, objects and records as text.
#include "apps/DumpCommand.h"

#include "output/KemFile.h"
#include "output/KemFileError.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QTextStream>

#include <exception>
#include <optional>

namespace {

// A text in full on one line: quotes, backslashes and control characters escaped.
QString Quoted(const QString& text)
{
    // Reserves room for the text and its two quotes; escapes may grow the result past this.
    QString s;
    s.reserve(text.size() + 2);
    s += u'"';
    for (const QChar c : text) {
        // Backslashes and quotes are escaped, so a quote inside the text cannot be taken for the
        // closing one.
        if (c == u'\\' || c == u'"') {
            s += u'\\';
            s += c;
        } else if (c == u'\n') {
            s += QStringLiteral("\\n");
        } else if (c == u'\r') {
            s += QStringLiteral("\\r");
        } else if (c == u'\t') {
            s += QStringLiteral("\\t");
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            s += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        } else {
            s += c;
        }
    }
    s += u'"';
    return s;
}

QString RectText(const TRect& r)
{
    // Left, top, right and bottom, in that order.
    return QStringLiteral("(%1,%2,%3,%4)").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
}

void DumpSetup(const TKemPrinterSetup& s, QTextStream& out)
{
    // All setup values on one line; collate is written as 1 or 0 and the form name quoted.
    out << "orientation " << s.Orientation() << " paper " << s.PaperSize() << " length " << s.Length() << " width "
        << s.Width() << " scale " << s.Scale() << " copies " << s.Copies() << " source " << s.Source() << " quality "
        << s.PrintQuality() << " color " << s.Color() << " duplex " << s.Duplex() << " yresolution " << s.YResolution()
        << " ttoption " << s.TTOption() << " collate " << (s.CollatedCopies() ? 1 : 0) << " form "
        << Quoted(s.FormName());
}

// Reads count small integers in turn from the current position and joins them with spaces, for
// example "10 20" for a point.
QString Ints(TKemKemFile& f, int count)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << QString::number(f.ReadSmallInt());
    return parts.join(u' ');
}

// The embedded stream is read whole so that the position moves past it; only its size is shown.
QString EmbeddedSize(TKemKemFile& f)
{
    TMemoryStream data;
    f.ReadStream(data);
    return QStringLiteral("%1 bytes").arg(data.Size());
}

// One record's fields after its type word.
QString RecordText(TKemKemFile& f, std::uint16_t type)
{
    // Each case must read exactly its record's payload, in the order it lies in the file, since
    // the next type word follows right after it: one field too few or too many misreads the rest
    // of the page.
    switch (type) {
    case KemRecSelectObject: {
        const int index = f.ReadSmallInt();
        static const char* const kinds[] = {"empty", "brush", "font", "pen"};
        // An index outside the table is shown, not raised, and the listing goes on.
        if (index < 0 || index >= static_cast<int>(f.Objects().size()))
            return QStringLiteral("select %1 outside the object table").arg(index);
        return QStringLiteral("select %1 %2").arg(index).arg(QLatin1String(kinds[f.Objects()[index]->ObjectType]));
    }
    case KemRecPageStart: return QStringLiteral("page start");
    case KemRecPageEnd: return QStringLiteral("page end");
    case KemRecTextAlign: return QStringLiteral("text align %1").arg(f.ReadWord());
    case KemRecTextOut: {
        // Fields are read into locals before the formatting call, because C++ leaves the order in
        // which one call's arguments are evaluated unspecified, and reads inside one call could
        // take the fields out of order.
        const QString xy = Ints(f, 2);
        return QStringLiteral("text out %1 %2").arg(xy, Quoted(f.ReadString()));
    }
    case KemRecMoveTo: return QStringLiteral("move to %1").arg(Ints(f, 2));
    case KemRecLineTo: return QStringLiteral("line to %1").arg(Ints(f, 2));
    case KemRecPTextOut: {
        const QString xy = Ints(f, 2);
        return QStringLiteral("character text out %1 %2").arg(xy, Quoted(f.ReadPCharText()));
    }
    case KemRecExtTextOut: {
        const QString xy = Ints(f, 2);
        const int options = f.ReadWord();
        const QString rect = RectText(f.ReadRect());
        return QStringLiteral("extended text out %1 options %2 %3 %4")
            .arg(xy)
            .arg(options)
            .arg(rect, Quoted(f.ReadPCharText()));
    }
    case KemRecTextRect: {
        const QString rect = RectText(f.ReadRect());
        const QString xy = Ints(f, 2);
        return QStringLiteral("text rect %1 %2 %3").arg(rect, xy, Quoted(f.ReadString()));
    }
    case KemRecFillRect: return QStringLiteral("fill rect %1").arg(RectText(f.ReadRect()));
    case KemRecRectangle: return QStringLiteral("rectangle %1").arg(Ints(f, 4));
    case KemRecRoundRect: return QStringLiteral("round rect %1").arg(Ints(f, 6));
    case KemRecEllipse: return QStringLiteral("ellipse %1").arg(Ints(f, 4));
    case KemRecDraw: {
        const QString xy = Ints(f, 2);
        const int kind = f.ReadWord();
        return QStringLiteral("draw graphic %1 kind %2 %3").arg(xy).arg(kind).arg(EmbeddedSize(f));
    }
    case KemRecStretchDraw: {
        const QString rect = RectText(f.ReadRect());
        const int kind = f.ReadWord();
        return QStringLiteral("stretch draw graphic %1 kind %2 %3").arg(rect).arg(kind).arg(EmbeddedSize(f));
    }
    case KemRecShadeRect: {
        const QString rect = RectText(f.ReadRect());
        return QStringLiteral("shade rect %1 shade %2").arg(rect).arg(f.ReadSmallInt());
    }
    case KemRecBkColor: return QStringLiteral("background colour %1").arg(f.ReadLongInt());
    case KemRecTextJustify: {
        const QString rect = RectText(f.ReadRect());
        const QString xy = Ints(f, 2);
        const QString text = Quoted(f.ReadString());
        const bool natural = f.ReadBoolean();
        // The clip rectangle is stored only in files above version 1.0; older records clip to the
        // text rectangle.
        const QString clip = f.Version() > 1.0f ? RectText(f.ReadRect()) : rect;
        return QStringLiteral("justified text %1 %2 %3 natural %4 clip %5").arg(rect, xy, text).arg(natural).arg(clip);
    }
    case KemRecDrawBitmap: {
        const QString xy = Ints(f, 2);
        return QStringLiteral("draw bitmap %1 %2").arg(xy, EmbeddedSize(f));
    }
    case KemRecStretchDrawBitmap: {
        const QString rect = RectText(f.ReadRect());
        return QStringLiteral("stretch draw bitmap %1 %2").arg(rect, EmbeddedSize(f));
    }
    case KemRecRtfDraw: {
        const int length = f.ReadLongInt();
        const QString rect = RectText(f.ReadRect());
        const bool setDefault = f.ReadBoolean();
        const int start = f.ReadLongInt();
        const int end = f.ReadLongInt();
        return QStringLiteral("rich text length %1 %2 default font %3 range %4 %5 %6")
            .arg(length)
            .arg(rect)
            .arg(setDefault)
            .arg(start)
            .arg(end)
            .arg(EmbeddedSize(f));
    }
    case KemRecCheckBox: {
        const QString rect = RectText(f.ReadRect());
        const int style = f.ReadSmallInt();
        const int color = f.ReadLongInt();
        return QStringLiteral("check box %1 style %2 colour %3 thickness %4")
            .arg(rect)
            .arg(style)
            .arg(color)
            .arg(f.ReadSmallInt());
    }
    case KemRecShapeType: {
        const int kind = f.ReadSmallInt();
        QStringList v;
        // Eight long integers: the first four are shown as x, the last four as y.
        for (int i = 0; i < 8; ++i)
            v << QString::number(f.ReadLongInt());
        return QStringLiteral("shape kind %1 x %2 y %3").arg(kind).arg(v.mid(0, 4).join(u' '), v.mid(4).join(u' '));
    }
    case KemRecPolyDrawType: {
        const int kind = f.ReadSmallInt();
        const int count = f.ReadSmallInt();
        // A negative count cannot be a number of points, so it is raised as a read error, which
        // DumpPage turns into the page's fault.
        if (count < 0)
            throw EReadError(QStringLiteral("Page file damaged: a polygon of %1 points").arg(count));
        QStringList points;
        for (int i = 0; i < count; ++i) {
            const int x = f.ReadLongInt();
            points << QStringLiteral("%1,%2").arg(x).arg(f.ReadLongInt());
        }
        return QStringLiteral("poly kind %1 points %2 %3").arg(kind).arg(count).arg(points.join(u' '));
    }
    case KemRec3of9Barcode:
    case KemRec2of5Barcode: {
        // Both bar code records share one layout; only the title depends on type.
        const QString values = Ints(f, 6);
        const bool inches = f.ReadBoolean();
        const bool vertical = f.ReadBoolean();
        return QStringLiteral("%1 bar code %2 inches %3 vertical %4 %5")
            .arg(type == KemRec3of9Barcode ? QStringLiteral("code 39") : QStringLiteral("2 of 5"), values)
            .arg(inches)
            .arg(vertical)
            .arg(Quoted(f.ReadString()));
    }
    case KemRecPrinterInfo: {
        // The record is turned into a setup so that it is written in the same words as the
        // header's setup.
        TKemFilePrinterInfo info;
        f.ReadPrinterInfo(info);
        TKemPrinterSetup setup;
        setup.SetPrintInfo(info);
        QString text;
        QTextStream s(&text);
        DumpSetup(setup, s);
        return QStringLiteral("printer record ") + text;
    }
    case KemRecPrinterSetup: {
        // A page's record holds only what was set for it; the rest is the document's, as
        // printing reads it.
        TKemPrinterSetup setup;
        setup.Assign(&f.KemPrinterSetup());
        // Reads straight from the page stream at the current position, right after the type word.
        setup.ReadFromStream(*f.Stream());
        QString text;
        QTextStream s(&text);
        DumpSetup(setup, s);
        return QStringLiteral("printer setup ") + text;
    }
    default:
        // As replay without a handler: nothing of it is read, the next word is a type.
        return QStringLiteral("unknown record type, no payload read");
    }
}

// The records of page, from its start to its end record, one line each. A fault ends
// the listing after the last whole line; it is the fault replay meets, so dump and print
// find the same pages damaged and say it in the same words.
void DumpPage(TKemKemFile& f, int page, QTextStream& out)
{
    // The fault of KemCheckPage is kept rather than thrown at once, so the records before the
    // damage are still listed.
    std::optional<EKemFileError> fault;
    try {
        KemCheckPage(f, page);
    } catch (const EKemFileError& e) {
        fault = e;
    }
    TKemStream& records = *f.Stream();
    try {
        // Starts at the page's recorded position and stops at its page end record or at the end of
        // the stream.
        records.SetPosition(f.PagePos(page));
        while (records.Position() < records.Size()) {
            // Each line begins with the record's offset in the stream and its numeric type.
            const qint64 at = records.Position();
            const std::uint16_t type = f.ReadType();
            // A line is written only after its whole record is read, so a fault leaves no partial
            // line.
            out << QStringLiteral("%1 %2 %3\n").arg(at).arg(type).arg(RecordText(f, type));
            if (type == KemRecPageEnd)
                break;
        }
    } catch (const Exception& e) {
        // When both exist, the fault from the check wins, so dump names the fault that replay
        // meets.
        if (!fault)
            fault = KemPageFault(f, page, e);
    }
    // Rethrown after the listing, which also ends the dump before any later page.
    if (fault)
        throw *fault;
}

void Dump(TKemKemFile& f, QTextStream& out)
{
    out << "version " << KemVersionText(f.KemFileHeader.Version) << "\nheader length " << f.KemFileHeader.HeaderLen
        << "\ndescription " << Quoted(f.Description()) << "\npages " << f.PageCount() << "\nobjects "
        << f.Objects().size() << "\npixels per inch " << f.PixelsPerInchX() << ' ' << f.PixelsPerInchY()
        << "\nprinter setup ";
    DumpSetup(f.KemPrinterSetup(), out);
    out << "\nuser data " << f.UserStream().Size() << " bytes\n";
    // Pages are numbered from 1.
    for (int page = 1; page <= f.PageCount(); ++page)
        out << "page " << page << " at " << f.PagePos(page) << '\n';
    int index = 0;
    // Objects are numbered from 0, as select records index them.
    for (const auto& o : f.Objects()) {
        out << "object " << index++ << ' ';
        switch (o->ObjectType) {
        case kotFont:
            out << "font " << Quoted(KemWideText(o->LogFont.Name, 32)) << " size " << o->LogFont.Size << " colour "
                << o->LogFont.Color << " weight " << o->LogFont.Weight << " italic " << o->LogFont.Italic
                << " underline " << o->LogFont.Underline << " strikeout " << o->LogFont.StrikeOut << " escapement "
                << o->LogFont.Escapement << " charset " << o->LogFont.CharSet << '\n';
            break;
        case kotPen:
            out << "pen colour " << o->LogPen.Color << " style " << o->LogPen.Style << " width " << o->LogPen.Width
                << " mode " << o->LogPen.Mode << '\n';
            break;
        case kotBrush: out << "brush colour " << o->LogBrush.Color << " style " << o->LogBrush.Style << '\n'; break;
        case kotNone: out << "empty\n"; break;
        }
    }
    // All header and object lines come first, then the records of each page.
    for (int page = 1; page <= f.PageCount(); ++page)
        DumpPage(f, page, out);
}

} // namespace

int DumpCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    // dump does not use ParseCommandArguments: it takes exactly one argument, and any other count
    // gives its usage and 2.
    if (arguments.size() != 1) {
        err << "usage: kemreport dump FILE.kem\n";
        return 2;
    }
    try {
        TKemKemFile file;
        file.LoadFromFile(arguments.first());
        Dump(file, out);
        // out is flushed before returning and before every message to err, so a partial listing
        // comes before the error when both go to one terminal.
        out.flush();
        return 0;
    } catch (EKemFileError& e) {
        out.flush();
        // The file name is set here, so the error's UserText names the file.
        e.SetFileName(arguments.first());
        err << e.UserText() << '\n';
        return 1;
    } catch (const Exception& e) {
        out.flush();
        err << e.Message() << '\n';
        return 1;
    } catch (const std::exception& e) {
        out.flush();
        err << e.what() << '\n';
        return 1;
    }
}
