// A dialog service for tests.
#include "platform/app/ScriptedDialogs.h"

#include "platform/rtl/Exceptions.h"

// FPrevious takes whatever SetDialogService returns when this instance installs itself, and the
// destructor reinstalls that service.
TScriptedDialogs::TScriptedDialogs() : FPrevious(SetDialogService(this)) {}

TScriptedDialogs::~TScriptedDialogs() { SetDialogService(FPrevious); }

void TScriptedDialogs::Answer(int answer) { FAnswers.push_back(answer); }

int TScriptedDialogs::Show(const TDialogRequest& request)
{
    // The request is recorded first, so single-button dialogs also appear in Requests even though
    // they leave the queue untouched.
    FRequests.push_back(request);
    if (request.Answers.size() == 1)
        return request.Answers.front();
    if (FAnswers.empty())
        throw EInvalidOperation(
            QStringLiteral("No scripted answer for the dialog \"%1\": %2").arg(request.Caption, request.Text));
    // Answers are used first in, first out: the first Answer call answers the first question.
    const int answer = FAnswers.front();
    FAnswers.pop_front();
    return answer;
}
