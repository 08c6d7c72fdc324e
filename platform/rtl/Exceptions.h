// The exception hierarchy of the run-time library.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The exception hierarchy of the run-time library. Every message-carrying failure
// derives from Exception; EAbort is the silent abort that handlers do not show.
class Exception : public std::exception {
public:
    explicit Exception(const QString& message);
    ~Exception() override = default;

    const QString& Message() const { return FMessage; }
    // Sets both fields together, so that what() always gives the UTF-8 form of the current
    // Message().
    void SetMessage(const QString& message);
    // Points into FUtf8, so it holds while the exception lives and a later SetMessage replaces the
    // bytes it points into; constData does not throw, which fits noexcept.
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    // The text Message() answers.
    QString FMessage;
    // The UTF-8 bytes of FMessage, made when the message is set, so what() answers without
    // converting or allocating inside a noexcept call.
    QByteArray FUtf8;
};

// A class name and a base class name cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define KEM_DECLARE_EXCEPTION(Name, Base)                                                                              \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
    };
// NOLINTEND(bugprone-macro-parentheses)

KEM_DECLARE_EXCEPTION(EAbort, Exception)
KEM_DECLARE_EXCEPTION(EConvertError, Exception)
KEM_DECLARE_EXCEPTION(EStreamError, Exception)
KEM_DECLARE_EXCEPTION(EFCreateError, EStreamError)
KEM_DECLARE_EXCEPTION(EFOpenError, EStreamError)
KEM_DECLARE_EXCEPTION(EFilerError, EStreamError)
KEM_DECLARE_EXCEPTION(EReadError, EFilerError)
KEM_DECLARE_EXCEPTION(EWriteError, EFilerError)
KEM_DECLARE_EXCEPTION(EClassNotFound, EFilerError)
KEM_DECLARE_EXCEPTION(EResNotFound, Exception)
KEM_DECLARE_EXCEPTION(EParserError, Exception)
KEM_DECLARE_EXCEPTION(EListError, Exception)
KEM_DECLARE_EXCEPTION(EStringListError, Exception)
KEM_DECLARE_EXCEPTION(EInvalidCast, Exception)
KEM_DECLARE_EXCEPTION(EAbstractError, Exception)
KEM_DECLARE_EXCEPTION(EPropertyError, Exception)
KEM_DECLARE_EXCEPTION(EComponentError, Exception)
KEM_DECLARE_EXCEPTION(EOutOfMemory, Exception)
KEM_DECLARE_EXCEPTION(EInvalidOperation, Exception)
KEM_DECLARE_EXCEPTION(EInvalidArgument, Exception)
KEM_DECLARE_EXCEPTION(EMathError, Exception)
KEM_DECLARE_EXCEPTION(EInvalidOp, EMathError)
KEM_DECLARE_EXCEPTION(EZeroDivide, EMathError)
KEM_DECLARE_EXCEPTION(EOverflow, EMathError)
KEM_DECLARE_EXCEPTION(EPrinter, Exception)
KEM_DECLARE_EXCEPTION(EInvalidGraphic, Exception)
KEM_DECLARE_EXCEPTION(EDatabaseError, Exception)

#undef KEM_DECLARE_EXCEPTION

// Raises the silent abort.
[[noreturn]] void Abort();

// Standard messages of the run-time library.
inline constexpr const char* SReadError = "Stream read error";
// Plain const char* constants need no construction at start-up; a message is made from one with
// QString::fromLatin1, as Abort does with SOperationAborted.
inline constexpr const char* SWriteError = "Stream write error";
// The %1 and %2 places are left for the caller to fill.
inline constexpr const char* SFCreateError = "Cannot create file \"%1\". %2";
// %1 is the place for the index that was out of bounds.
inline constexpr const char* SListIndexError = "List index out of bounds (%1)";
inline constexpr const char* SAbstractError = "Abstract Error";
inline constexpr const char* SInvalidCast = "Invalid class typecast";
// The message of the EAbort that Abort raises.
inline constexpr const char* SOperationAborted = "Operation aborted";
inline constexpr const char* SInvalidOp = "Invalid floating point operation";
inline constexpr const char* SZeroDivide = "Floating point division by zero";
inline constexpr const char* SOverflow = "Floating point overflow";
