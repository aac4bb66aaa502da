/*
 * Checks that ParameterRefresh folds any number of changes on the parameters it follows into one
 * callback, run later on the message thread, whatever thread the changes came from.
 * ProcessorHarness pumps the message loop, so callbacks run only inside those pumps. Stopping, or
 * destroying the object, drops refreshes that were posted but not yet run.
 */
#include "ui/wiring/ParameterRefresh.h"

#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using vorlans::ui::ParameterRefresh;

TEST (ParameterRefresh, ABurstOfChangesGivesOneRefreshOnTheMessageThread)
{
    ProcessorHarness harness;
    auto& tree = harness.processor.apvts;
    int refreshes = 0;
    ParameterRefresh refresh ([&refreshes] { ++refreshes; });
    refresh.listenTo (tree, "outputGain");
    refresh.listenTo (*tree.getParameter ("drive"));
    // Following the same parameter a second time does not double the callbacks; the whole burst
    // still gives one refresh.
    refresh.listenTo (tree, "outputGain");

    std::thread automation (
        [&tree]
        {
            for (int i = 0; i < 50; ++i)
            {
                tree.getParameter ("outputGain")->setValueNotifyingHost ((float) i / 50.0f);
                tree.getParameter ("drive")->setValueNotifyingHost ((float) i / 50.0f);
            }
        });
    automation.join();

    EXPECT_EQ (refreshes, 0) << "nothing runs on the changing thread";
    // Pumping until the first refresh, then 100 more messages, gives a second refresh room to run
    // if one had been posted.
    ProcessorHarness::pumpUntil ([&refreshes] { return refreshes > 0; });
    ProcessorHarness::pumpMessages (100);
    EXPECT_EQ (refreshes, 1);

    // Changes made on the message thread are deferred too, and two quick ones again merge into one
    // refresh.
    tree.getParameter ("outputGain")->setValueNotifyingHost (0.1f);
    tree.getParameter ("outputGain")->setValueNotifyingHost (0.2f);
    EXPECT_EQ (refreshes, 1) << "posted, not run, on the message thread";
    ProcessorHarness::drainMessages();
    EXPECT_EQ (refreshes, 2);

    tree.getParameter ("filterReso")->setValueNotifyingHost (0.3f);
    ProcessorHarness::drainMessages();
    EXPECT_EQ (refreshes, 2) << "a parameter not followed";
}

TEST (ParameterRefresh, NothingRunsAfterStoppingOrOnceTheRefreshIsGone)
{
    ProcessorHarness harness;
    auto& gain = *harness.processor.apvts.getParameter ("outputGain");
    int refreshes = 0;

    ParameterRefresh stopped ([&refreshes] { ++refreshes; });
    stopped.listenTo (gain);
    gain.setValueNotifyingHost (0.2f);
    stopped.stopListening();
    gain.setValueNotifyingHost (0.4f);

    auto gone = std::make_unique<ParameterRefresh> ([&refreshes] { ++refreshes; });
    gone->listenTo (harness.processor.apvts, "outputGain");
    gain.setValueNotifyingHost (0.6f);
    // A change from another thread posts a refresh as well, and the reset on the next line must
    // still cancel it.
    std::thread ([&gain] { gain.setValueNotifyingHost (0.7f); }).join();
    gone.reset();

    ProcessorHarness::pumpMessages (100);
    EXPECT_EQ (refreshes, 0) << "the waiting refreshes were dropped";

    // Listening again after a stop works as before.
    stopped.listenTo (harness.processor.apvts, "outputGain");
    // Only this change, made after listening again, produces a refresh; the dropped ones stay
    // dropped.
    gain.setValueNotifyingHost (0.8f);
    ProcessorHarness::drainMessages();
    EXPECT_EQ (refreshes, 1);
}
