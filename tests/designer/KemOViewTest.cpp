#include "tests/designer/KemOViewFixture.h"

#include "designer/KemOView.h"

#include <gtest/gtest.h>

namespace {

class KemOView : public KemReportTest {};

TEST_F(KemOView, Smoke)
{
    AddLabel<TQorTextLabel>(Detail, "Title")->SetCaption(QStringLiteral("Hello"));
    const QList<QStringList> pages = Texts([this] { Manager->Perform(PM_RUNOVERVIEW, 0, 0); }, QStringLiteral("overview-smoke"));
    for (const QStringList& p : pages)
        std::cerr << p.join(QLatin1Char('|')).toStdString() << "\n====\n";
    EXPECT_EQ(Shown, 1);
}

} // namespace
