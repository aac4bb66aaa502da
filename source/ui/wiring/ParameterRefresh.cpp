#include "ui/wiring/ParameterRefresh.h"

#include <algorithm>

namespace vorlans::ui
{
static_assert (std::atomic<bool>::is_always_lock_free, "the flag is set on the audio thread");
static_assert (std::atomic<juce::Thread::ThreadID>::is_always_lock_free, "the thread is compared on the audio thread");

/** The message-thread timer that turns flags set on other threads into refreshes. One
    serves every listening refresh; it exists while any does, and its timer runs while no
    driver polls it. Message thread only. */
class ParameterRefresh::Poll : private juce::Timer
{
public:
    static void add (ParameterRefresh& refresh)
    {
        noteMessageThread();

        if (instance == nullptr)
            instance = new Poll();

        instance->refreshes.addIfNotAlreadyThere (&refresh);
    }

    static void remove (ParameterRefresh& refresh)
    {
        if (instance == nullptr)
            return;

        instance->refreshes.removeFirstMatchingValue (&refresh);

        if (instance->refreshes.isEmpty())
        {
            delete instance;
            instance = nullptr;
        }
    }

    static void addDriver()
    {
        noteMessageThread();

        if (++drivers == 1 && instance != nullptr)
            instance->stopTimer();
    }

    static void removeDriver()
    {
        if (--drivers == 0 && instance != nullptr)
            instance->startTimerHz (ownHz);
    }

    static void pollNow()
    {
        if (instance != nullptr)
            instance->timerCallback();
        else
            noteMessageThread();
    }

    /** False for sure on any thread but the one that last ran the poll: the test that the
        audio thread makes, which takes no lock (the message manager's own test does). */
    static bool mayBeMessageThread()
    {
        return juce::Thread::getCurrentThreadId() == messageThread.load (std::memory_order_relaxed);
    }

private:
    static constexpr int ownHz = 30;

    Poll()
    {
        if (drivers == 0)
            startTimerHz (ownHz);
    }

    ~Poll() override { stopTimer(); }

    // Called on the message thread only. A host may move JUCE's message thread to its own:
    // until the next tick, changes there take the poll's way, which is merely later.
    static void noteMessageThread()
    {
        messageThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);
    }

    void timerCallback() override
    {
        noteMessageThread();

        // Only posts: no refresh runs here, so none can change the list under the loop.
        for (auto* refresh : refreshes)
            if (refresh->changedElsewhere.exchange (false))
                refresh->triggerAsyncUpdate();
    }

    juce::Array<ParameterRefresh*> refreshes;
    static inline Poll* instance = nullptr;
    static inline int drivers = 0;
    static inline std::atomic<juce::Thread::ThreadID> messageThread { nullptr };
};

//==============================================================================
ParameterRefresh::PollDriver::PollDriver()
{
    Poll::addDriver();
}

ParameterRefresh::PollDriver::~PollDriver()
{
    Poll::removeDriver();
}

void ParameterRefresh::PollDriver::poll()
{
    Poll::pollNow();
}

//==============================================================================
ParameterRefresh::ParameterRefresh (std::function<void()> refreshFunction, OnMessageThread whenOnMessageThread)
    : refresh (std::move (refreshFunction)),
      onMessageThread (whenOnMessageThread)
{}

ParameterRefresh::~ParameterRefresh()
{
    stopListening();
}

void ParameterRefresh::listenTo (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    // One tree at a time: a rebind to another tree leaves the old one first.
    if (tree != nullptr && tree != &state)
        stopListening();

    if (treeIds.contains (parameterId))
        return;

    if (! polled)
        Poll::add (*this);

    polled = true;
    tree = &state;
    treeIds.add (parameterId);
    state.addParameterListener (parameterId, this);
}

void ParameterRefresh::listenTo (juce::AudioProcessorParameter& parameter)
{
    if (std::find (parameters.begin(), parameters.end(), &parameter) != parameters.end())
        return;

    if (! polled)
        Poll::add (*this);

    polled = true;
    parameters.push_back (&parameter);
    parameter.addListener (this);
}

void ParameterRefresh::stopListening()
{
    // Removal waits for a listener call in progress on another thread, so once this has
    // returned nothing sets the flag or triggers the update any more.
    if (tree != nullptr)
        for (const auto& id : treeIds)
            tree->removeParameterListener (id, this);

    for (auto* parameter : parameters)
        parameter->removeListener (this);

    if (polled)
        Poll::remove (*this);

    polled = false;
    tree = nullptr;
    treeIds.clear();
    parameters.clear();
    changedElsewhere = false;
    cancelPendingUpdate();
}

void ParameterRefresh::changed()
{
    if (! Poll::mayBeMessageThread() || ! juce::MessageManager::existsAndIsCurrentThread())
    {
        changedElsewhere = true;
        return;
    }

    if (onMessageThread == OnMessageThread::post)
    {
        triggerAsyncUpdate();
        return;
    }

    cancelPendingUpdate();
    handleAsyncUpdate();
}

void ParameterRefresh::parameterChanged (const juce::String&, float)
{
    changed();
}

void ParameterRefresh::parameterValueChanged (int, float)
{
    changed();
}

void ParameterRefresh::parameterGestureChanged (int, bool) {}

void ParameterRefresh::handleAsyncUpdate()
{
    if (refresh != nullptr)
        refresh();
}
} // namespace vorlans::ui
