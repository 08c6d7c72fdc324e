// The exception hierarchy of the run-time library.
#include "platform/rtl/Exceptions.h"

Exception::Exception(const QString& message) : FMessage(message), FUtf8(message.toUtf8()) {}

void Exception::SetMessage(const QString& message)
{
    FMessage = message;
    FUtf8 = message.toUtf8();
}

void Abort() { throw EAbort(QString::fromLatin1(SOperationAborted)); }
