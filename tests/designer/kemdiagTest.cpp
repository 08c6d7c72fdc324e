#include "tests/designer/KemOViewFixture.h"

#include "designer/kemdiag.h"

#include <gtest/gtest.h>

namespace {

class KemDiag : public KemReportTest {};

TEST_F(KemDiag, Smoke)
{
    AddLabel<TQorvarlabel>(Detail, "Blank1");
    auto* s = AddLabel<TQorTextLabel>(Detail, "Stretchy");
    s->SetStretch(true);
    const QList<QStringList> pages = Texts([this] { Manager->Perform(PM_RUNDIAGNOSTIC, 0, 0); }, QStringLiteral("diagnostic-smoke"));
    for (const QStringList& p : pages)
        std::cerr << p.join(QLatin1Char('|')).toStdString() << "\n====\n";
    EXPECT_EQ(Shown, 1);
}

} // namespace
