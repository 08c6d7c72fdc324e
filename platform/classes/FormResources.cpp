// Form resources: the form files built into the program, by class name.
#include "platform/classes/FormResources.h"

#include "platform/classes/Component.h"
#include "platform/classes/Streaming.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

#include <QFile>

namespace {

// Upper-casing the name makes lookups ignore case: "TKemViewer" and "tkemviewer" both resolve to
// ":/kem/forms/TKEMVIEWER.dfm".
QString ResourcePath(const QString& name)
{
    return QStringLiteral(":/kem/forms/") + name.toUpper() + QStringLiteral(".dfm");
}

QByteArray FormResourceBytes(const QString& name)
{
    QFile file(ResourcePath(name));
    // A name that is not a valid identifier is reported as not found, even if a file exists at the
    // built path. It raises the same EResNotFound as a resource that cannot be opened.
    if (!IsValidIdent(name) || !file.open(QIODevice::ReadOnly))
        throw EResNotFound(QStringLiteral("Resource %1 not found").arg(name.toUpper()));
    return file.readAll();
}

} // namespace

bool FormResourceExists(const QString& name) { return IsValidIdent(name) && QFile::exists(ResourcePath(name)); }

QString FormResourceText(const QString& name) { return DecodeFormText(FormResourceBytes(name)); }

void ReadFormResource(TComponent* instance)
{
    if (!instance)
        throw EInvalidArgument(QStringLiteral("No component to read a form resource into"));
    // The resource is chosen by the instance's own class name. The instance's owner is passed as
    // the owner for the components the stream creates.
    TBytesStream stream(FormResourceBytes(instance->ClassName()));
    ReadComponentStream(stream, instance, instance->Owner());
}
