// Faults of a page file's contents and the messages that name the file.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <QString>

class TKemKemFile;

// A fault of a page file's contents. Message() is the reader's own text; UserText() says
// what is wrong in a user's words and names the file once it is known.
class EKemFileError : public EReadError {
public:
    enum TFault { kfNotPageFile, kfEndsEarly, kfNewerVersion, kfDamaged };

    static EKemFileError NotPageFile();
    static EKemFileError NewerVersion(float version);
    // The data stops at byte at (the size of the file) inside something it holds.
    static EKemFileError EndsEarly(qint64 at);
    // detail: what is wrong, e.g. "a text of 900 bytes passes the end of the data".
    static EKemFileError Damaged(const QString& detail);

    TFault Fault() const { return FFault; }
    const QString& Detail() const { return FDetail; }
    qint64 At() const { return FAt; }
    // The page the fault was met on; 0 when it lies outside the pages.
    int Page() const { return FPage; }
    void SetPage(int page) { FPage = page; }
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& fileName) { FFileName = fileName; }

    // "a.kem: not a page file", "a.kem: the file ends early (at byte 120)",
    // "a.kem: page file version 5.5 is newer than this program reads",
    // "a.kem: page 2 is damaged: a record selects an object the file does not hold".
    QString UserText() const;

private:
    EKemFileError(TFault fault, const QString& message, const QString& detail);

    TFault FFault;
    QString FDetail;
    qint64 FAt = 0;
    int FPage = 0;
    float FVersion = 0;
    QString FFileName;
};

// A format version as a user reads it: 5.0, 4.5, 3.25.
QString KemVersionText(float version);

// The fault that e, raised while reading or replaying page of file, is in the file.
EKemFileError KemPageFault(const TKemKemFile& file, int page, const Exception& e);

// Replays page on a device that keeps nothing, so that a fault printing would meet is
// found without printing; raises EKemFileError naming the page (memory that runs out
// stays EOutOfMemory).
void KemCheckPage(TKemKemFile& file, int page);

// The message of a failure on a page file, naming the file once: "FILE: message",
// or the message as it is when it names the file already.
QString KemFileErrorText(const QString& fileName, const QString& message);
