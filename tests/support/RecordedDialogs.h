/*
 * Records the preset dialogs' requests without showing anything: each question's argument goes
 * into a list and its callback into a deque, both in call order, so a test can check what was
 * asked and answer later.
 */
#pragma once

#include "ui/presets/UserPresets.h"

#include <deque>
#include <functional>
#include <vector>

/** Dialogs that show nothing: each question is kept with its answer, for the test to give. */
struct RecordedDialogs : vorlans::ui::PresetDialogs
{
    /* The load waits until the test calls the queued answer, as an asynchronous dialog would. */
    void chooseFileToLoad (const juce::File& folder, std::function<void (juce::File)> answer) override
    {
        chooserFolders.push_back (folder);
        fileAnswers.push_back (std::move (answer));
    }

    void askForName (const juce::String& initialName, std::function<void (juce::String)> answer) override
    {
        namesOffered.add (initialName);
        nameAnswers.push_back (std::move (answer));
    }

    void confirmReplace (const juce::File& file, std::function<void (bool)> answer) override
    {
        replaceQuestions.push_back (file);
        replaceAnswers.push_back (std::move (answer));
    }

    /* A failure report wants no reply, so only its file and reason are kept, at matching indices. */
    void tellWriteFailed (const juce::File& file, const juce::String& reason) override
    {
        failedWrites.push_back (file);
        failureReasons.add (reason);
    }

    std::vector<juce::File> chooserFolders, replaceQuestions, failedWrites;
    juce::StringArray namesOffered, failureReasons;
    std::deque<std::function<void (juce::File)>> fileAnswers;
    std::deque<std::function<void (juce::String)>> nameAnswers;
    std::deque<std::function<void (bool)>> replaceAnswers;
};
