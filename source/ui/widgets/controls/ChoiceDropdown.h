#pragma once

#include "ui/wiring/ParameterRefresh.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vorlans::ui::widgets
{
/** A drop-down list bound to a choice parameter the way JUCE's combo-box attachment binds
    it (its items are the choices in upper case, item ID = index + 1; a selection is one
    change gesture; a change on the message thread shows at once), but without posting a
    message from the host's audio thread; or unbound with items that its owner adds and
    drives. The look-and-feel draws it; setCompact selects its compact
    variant. Message thread only. */
class ChoiceDropdown : public juce::Component, private juce::ComboBox::Listener
{
public:
    ChoiceDropdown (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                    const juce::String& title);
    explicit ChoiceDropdown (const juce::String& title);
    ~ChoiceDropdown() override;

    void addItem (const juce::String& text, int itemId);
    juce::ComboBox& getComboBox() noexcept { return comboBox; }
    /** The selected item ID, 0 when none. */
    int getSelectedId() const;
    void setSelectedId (int itemId, juce::NotificationType notification);
    /** Stores the compact flag on the combo box for the look-and-feel, then lays out again. */
    void setCompact (bool compact);
    bool isCompact() const;
    void setJustification (juce::Justification justification);
    /** The width that fits the widest item with the look-and-feel's margins. */
    int getIdealWidth() const;
    /** Whether a parameter attachment keeps the selection in step with the tree. */
    bool isAttached() const noexcept { return parameter != nullptr; }

    void resized() override;

private:
    void setUpComboBox (const juce::String& title);
    void comboBoxChanged (juce::ComboBox*) override;
    void refreshFromParameter();

    juce::ComboBox comboBox;
    juce::RangedAudioParameter* parameter = nullptr;
    // Set while the parameter's value is put into the list, which must not send it back.
    bool settingFromParameter = false;
    // Declared after the combo box: it goes first.
    ParameterRefresh parameterRefresh { [this] { refreshFromParameter(); },
                                        ParameterRefresh::OnMessageThread::refreshAtOnce };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceDropdown)
};
} // namespace vorlans::ui::widgets
