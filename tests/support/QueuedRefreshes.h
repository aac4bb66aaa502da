#pragma once

#include "ui/wiring/ParameterRefresh.h"

#include "support/ProcessorHarness.h"

#include <thread>

/** What a control that shows a parameter may still have waiting when it is deleted: a
    refresh posted by a change on the message thread, and a change on another thread
    flagged for the poll. */
inline void leaveRefreshesWaiting (juce::RangedAudioParameter& parameter, float onMessageThread, float elsewhere)
{
    parameter.setValueNotifyingHost (onMessageThread);
    std::thread ([&parameter, elsewhere] { parameter.setValueNotifyingHost (elsewhere); }).join();
}

/** Runs what was left waiting, the poll included, then changes the parameter once more:
    once the controls are gone, none of it may reach them. */
inline void runWhatWasWaiting (juce::RangedAudioParameter& parameter, float later)
{
    vorlans::ui::ParameterRefresh::PollDriver().poll();
    ProcessorHarness::drainMessages();
    parameter.setValueNotifyingHost (later);
    ProcessorHarness::drainMessages();
}
