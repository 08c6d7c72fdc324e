// Faults of a page file's contents and the messages that name the file.
#include "output/KemFileError.h"

#include "output/KemFile.h"
#include "platform/gdi/Gdi.h"

#include <QScopeGuard>

#include <cmath>

namespace {

// Damaged puts this text before every message. KemPageFault strips it from plain EReadError
// messages, so the detail of the fault it builds carries no second prefix.
const QString SDamagedPrefix = QStringLiteral("Page file damaged: ");

} // namespace

QString KemVersionText(float version)
{
    // With six significant digits 3.25 reads "3.25" and 5 reads "5". A text with no point, no
    // exponent and no n (as in "inf" and "nan") gains ".0", giving "5.0".
    QString text = QString::number(version, 'g', 6);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n'))
        text += QStringLiteral(".0");
    return text;
}

EKemFileError::EKemFileError(TFault fault, const QString& message, const QString& detail)
    : EReadError(message),
      FFault(fault),
      FDetail(detail)
{
}

EKemFileError EKemFileError::NotPageFile()
{
    return EKemFileError(kfNotPageFile, QString::fromLatin1(SKemNotKemFile), QString());
}

EKemFileError EKemFileError::NewerVersion(float version)
{
    // A version that is no number has no text for UserText to show, so the file is reported
    // damaged instead.
    if (!std::isfinite(version))
        return Damaged(QStringLiteral("its version field holds no number"));
    EKemFileError e(kfNewerVersion, QString::fromLatin1(SKemVersionNotSupported), QString());
    e.FVersion = version;
    return e;
}

EKemFileError EKemFileError::EndsEarly(qint64 at)
{
    EKemFileError e(kfEndsEarly, QStringLiteral("The page file ends early (at byte %1)").arg(at), QString());
    e.FAt = at;
    return e;
}

EKemFileError EKemFileError::Damaged(const QString& detail)
{
    // Message() carries the prefix for readers of EReadError; FDetail keeps the bare text that
    // UserText puts after "page N is damaged: ".
    return EKemFileError(kfDamaged, SDamagedPrefix + detail, detail);
}

QString EKemFileError::UserText() const
{
    QString text;
    switch (FFault) {
    case kfNotPageFile: text = QStringLiteral("not a page file"); break;
    case kfEndsEarly: text = QStringLiteral("the file ends early (at byte %1)").arg(FAt); break;
    case kfNewerVersion:
        text = QStringLiteral("page file version %1 is newer than this program reads").arg(KemVersionText(FVersion));
        break;
    case kfDamaged:
        // Page 0 means no page is known, so the sentence names only the file.
        text = FPage > 0 ? QStringLiteral("page %1 is damaged: %2").arg(FPage).arg(FDetail)
                         : QStringLiteral("the file is damaged: %1").arg(FDetail);
        break;
    }
    // Until SetFileName gives a name, the text names no file.
    return FFileName.isEmpty() ? text : FFileName + QStringLiteral(": ") + text;
}

EKemFileError KemPageFault(const TKemKemFile& file, int page, const Exception& e)
{
    if (const auto* fault = dynamic_cast<const EKemFileError*>(&e)) {
        EKemFileError copy = *fault;
        // A fault that already carries a page keeps it, and faults of other kinds never take one.
        if (copy.Fault() == EKemFileError::kfDamaged && copy.Page() == 0)
            copy.SetPage(page);
        return copy;
    }
    QString detail = e.Message();
    if (dynamic_cast<const EListError*>(&e)) {
        // Replay's only list look-up that a file's bytes steer is the select record's.
        detail = QStringLiteral("a record selects an object the file does not hold");
    } else if (dynamic_cast<const EReadError*>(&e)) {
        if (detail == QLatin1String(SReadError))
            // A field of fixed size read past the end of the records.
            return EKemFileError::EndsEarly(file.RecordsOffset() + (file.Stream() ? file.Stream()->Size() : 0));
        if (detail.startsWith(SDamagedPrefix))
            detail = detail.mid(SDamagedPrefix.size());
    }
    // Any other exception becomes a damaged-page fault, with its message as the detail.
    EKemFileError fault = EKemFileError::Damaged(detail);
    fault.SetPage(page);
    return fault;
}

void KemCheckPage(TKemKemFile& file, int page)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // The guard deletes the DC on every way out, including the rethrows below.
    auto release = qScopeGuard([dc] { DeleteDC(dc); });
    try {
        file.PlayPage(dc, page);
    } catch (const EOutOfMemory&) {
        throw; // not the file's fault
    } catch (const Exception& e) {
        throw KemPageFault(file, page, e);
    }
}

QString KemFileErrorText(const QString& fileName, const QString& message)
{
    // An empty fileName is contained in any message, so the message is returned as it is.
    if (message.contains(fileName))
        return message;
    return fileName + QStringLiteral(": ") + message;
}
