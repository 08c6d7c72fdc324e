// Sends the pages of a page file to the printer.
#pragma once

#include "output/KemFile.h"
#include "platform/classes/Events.h"

// When true, a new printer job starts whenever the duplex setting changes between two
// printed pages.
extern bool DuplexNewJob;

// The printing sink: spools pages of a page file to the current printer through an
// output job of its own, making the copies itself (the device is always asked for one),
// collated or not, and pushing each page's printer settings only when they change.
class TKemPrinter : public TKemFile {
    KEM_CLASS(TKemPrinter, TKemFile)
public:
    TKemPrinter() = default;

    void LoadKemFile(TKemFile*) override {}
    void LoadPage(TKemFile* kemFile, int page) override;
    // Prints the range of a page file (TKemKemFile); of one still recording, the last
    // page is left out. Any error aborts the printer document before it propagates.
    void LoadPages(TKemFile* kemFile, int startPage, int endPage) override;
    void LoadFromFile(const QString& fileName) override;
    void LoadFromStream(TStream&) override {}
    void Send(TKemFile*) override {}
    void SendPage(TKemFile*, int) override {}
    void SendPages(TKemFile*, int, int) override {}
    void SaveToFile(const QString&) override {}
    void SaveToStream(TStream&) override {}
    void PlayPage(HDC, int) override {}

    bool AbortPrinting() const { return FAbortPrinting; }
    void SetAbortPrinting(bool value) { FAbortPrinting = value; }
    bool StopPrinting() const { return FStopPrinting; }
    void SetStopPrinting(bool value) { FStopPrinting = value; }
    const TNotifyEvent& OnStatus() const { return FOnStatus; }
    void SetOnStatus(TNotifyEvent value) { FOnStatus = std::move(value); }
    int PageNumber() const { return FPageNumber; }
    void SetPageNumber(int value) { FPageNumber = value; }

private:
    bool FAbortPrinting = false;
    bool FStopPrinting = false;
    TNotifyEvent FOnStatus;
    int FPageNumber = 0;
};
