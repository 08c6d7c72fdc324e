// The signals a run stops for are named exactly; asking for another is refused.
#include "apps/RunSignals.h"

#include "platform/rtl/Exceptions.h"

#include <QTextStream>

#include <gtest/gtest.h>

#include <csignal>

TEST(RunSignalNames, OnlyTheSignalsARunWatchesHaveANameThere)
{
    EXPECT_STREQ(TRunSignals::Name(SIGINT), "SIGINT");
    EXPECT_STREQ(TRunSignals::Name(SIGTERM), "SIGTERM");
    EXPECT_STREQ(TRunSignals::Name(SIGHUP), "SIGHUP");
    for (const int other : {0, -1, SIGKILL, SIGUSR1, SIGPIPE})
        EXPECT_THROW(TRunSignals::Name(other), EInvalidArgument) << other;
}

// Without a signal there is no stop to report: nothing is written, and a signal that comes
// after is still reported.
TEST(RunSignalNames, AStopReportedBeforeASignalIsRefused)
{
    TRunSignals watch(QStringLiteral("a.dfm"), nullptr);
    QString err;
    QTextStream stream(&err);
    EXPECT_THROW(watch.ReportStop(stream), EInvalidArgument);
    EXPECT_TRUE(err.isEmpty());
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_EQ(watch.ReportStop(stream), 143);
    EXPECT_EQ(err, QStringLiteral("a.dfm: stopped by SIGTERM\n"));
}
