#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <vector>

namespace vorlans::ui
{
/** Runs a control's refresh on the message thread after a parameter it shows changed on
    any thread, one refresh for a burst of changes. A change on the message thread posts
    the refresh at once. Hosts set parameters inside their audio callback, where posting a
    message can allocate (JUCE's queue frees its storage whenever it runs empty), so a
    change on any other thread only sets a flag, which a shared message-thread poll (an
    editor's frame clock, or a timer of its own) picks up within a frame; telling the threads apart takes no lock there
   either. A refresh still waiting when the object goes is dropped with it, so an owner that holds it as a member is
   never called once gone. */
class ParameterRefresh : private juce::AudioProcessorValueTreeState::Listener,
                         private juce::AudioProcessorParameter::Listener,
                         private juce::AsyncUpdater
{
public:
    /** What a change made on the message thread itself does: post the refresh, or run it
        before the change returns (as JUCE's own attachments do). */
    enum class OnMessageThread
    {
        post,
        refreshAtOnce
    };

    explicit ParameterRefresh (std::function<void()> refresh, OnMessageThread onMessageThread = OnMessageThread::post);
    ~ParameterRefresh() override;

    /** Follows a parameter of the tree by ID (an unknown ID is followed, and never fires). */
    void listenTo (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId);
    /** Follows a parameter directly. */
    void listenTo (juce::AudioProcessorParameter& parameter);
    /** Follows nothing any more and drops a refresh still waiting. */
    void stopListening();

    /** Takes over the poll of changes made on other threads: while one exists the poll has
        no timer of its own, and the owner calls poll() at 30 Hz or faster (an editor's frame
        clock, which wakes anyway). Message thread only. */
    class PollDriver
    {
    public:
        PollDriver();
        ~PollDriver();

        /** Posts the refreshes whose parameters changed on another thread since the last poll. */
        void poll();

        JUCE_DECLARE_NON_COPYABLE (PollDriver)
    };

private:
    class Poll;

    void changed();
    void parameterChanged (const juce::String& parameterId, float newValue) override;
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
    void handleAsyncUpdate() override;

    std::function<void()> refresh;
    OnMessageThread onMessageThread;
    juce::AudioProcessorValueTreeState* tree = nullptr;
    juce::StringArray treeIds;
    std::vector<juce::AudioProcessorParameter*> parameters;
    // Set off the message thread; the poll turns it into a refresh.
    std::atomic<bool> changedElsewhere { false };
    bool polled = false;

    JUCE_DECLARE_NON_COPYABLE (ParameterRefresh)
};
} // namespace vorlans::ui
