// A dialog service for tests.
#pragma once

#include "platform/app/Dialogs.h"

#include <deque>
#include <vector>

// A dialog service for tests: installs itself for its lifetime (restoring the service
// it replaced), records every dialog, and answers from a queue. Dialogs with a single
// button are answered with it and use no scripted answer; any other dialog takes the
// next answer, and raises EInvalidOperation naming the dialog when none is left.
class TScriptedDialogs final : public TDialogService {
public:
    TScriptedDialogs();
    ~TScriptedDialogs() override;
    TScriptedDialogs(const TScriptedDialogs&) = delete;
    TScriptedDialogs& operator=(const TScriptedDialogs&) = delete;

    // Queues the answer of a later question (IDYES, IDNO, mrOk...).
    void Answer(int answer);
    int PendingAnswers() const { return static_cast<int>(FAnswers.size()); }
    const std::vector<TDialogRequest>& Requests() const { return FRequests; }
    void ClearRequests() { FRequests.clear(); }

    int Show(const TDialogRequest& request) override;

private:
    TDialogService* FPrevious;
    std::deque<int> FAnswers;
    std::vector<TDialogRequest> FRequests;
};
