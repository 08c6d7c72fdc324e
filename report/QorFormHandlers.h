// The handlers a form without code of its own offers an expression variable's OnGetData.
#pragma once

class QString;
class TQorPage;
class TQorVar;

using TQorFormHandler = void (*)(TQorVar* var);

// The handler of that name (compared as handler names are), or null when a form without
// code offers none by it.
TQorFormHandler QorFormHandler(const QString& name);

// "PageOfPages": "Page n of N" while the page count is known, else "Page n"; the
// variable's DataType must be dtypeString.
void QorPageOfPages(TQorVar* var);
// The page count known to the run of the page: the first pass's count while the second
// of two passes runs, else 0 (the first pass, a run in one pass, which still holds the
// previous run's count).
int KnownPageCount(const TQorPage& page);
// "Page n of N", or "Page n" when pageCount is 0.
QString PageOfPagesText(int pageNumber, int pageCount);
