/*
 * Lays out the sub and noise card as two SectionFrame panels side by side, each with a title and a
 * column of compact fields. The sub wave drop-down stands for two choice parameters at once: item
 * 1 selects mode 0, and item w + 2 selects mode 1 with wave w. subWaveChosen writes the parameters
 * from a pick, and refreshSubWave maps them back whenever either one changes. The refreshing flag
 * makes subWaveChosen return early while refreshSubWave is setting the selection. The routing and
 * colour toggles exist only when their choice parameters do, and resized closes up the gaps they
 * leave.
 */
#include "ui/widgets/cards/SourceUtilityStrip.h"

#include "shared/ParameterIds.h"
#include "ui/look/ValueText.h"

namespace vorlans::ui::widgets
{
namespace
{
const juce::String subModeId (ParameterIds::subMode);
const juce::String subWaveId (ParameterIds::subWave);

/** Item ID 1 is the sine sub; item ID w + 2 the phase-distortion sub with wave w. */
constexpr int sineItem = 1;
// Entry i gets item ID i + 1, so "SAW" (ID 2) is wave 0 and "PWM" (ID 10) is wave 8.
const char* const subWaveItems[] = { "SINE", "SAW", "SQR", "PLS", "SPLS", "HALF", "RSAW", "RTRI", "RTRP", "PWM" };

/** Selects a choice as one gesture, only when it is not already selected. */
void setChoiceIfChanged (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, int index)
{
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (parameterId));

    // A missing parameter, or a choice already at that index, writes nothing and sends nothing to
    // the host.
    if (choice == nullptr || choice->getIndex() == index)
        return;

    choice->beginChangeGesture();
    choice->setValueNotifyingHost (choice->convertTo0to1 ((float) index));
    choice->endChangeGesture();
}

std::unique_ptr<FieldBox> compactField (const juce::String& caption, juce::Component* content)
{
    auto field = std::make_unique<FieldBox> (caption);
    field->setCompact (true);
    field->setContent (content);
    return field;
}
} // namespace

juce::String SourceUtilityStrip::levelText (double decibels, double floorDecibels)
{
    // The floor is set per caller, -120 for the sub and -90 for the noise: a sub level of -120.0
    // shows the infinity text, while -100.0 is formatted as a number.
    if (decibels <= floorDecibels)
        return juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92\xe2\x88\x9e dB"));

    return formatSignedNumber (decibels, 1, false, true, false) + " dB";
}

SourceUtilityStrip::SourceUtilityStrip (VorlansAudioProcessor& processor)
    : state (processor.apvts)
{
    subPanel = std::make_unique<SectionFrame>();
    subPanel->setComponentID ("subPanel");
    addAndMakeVisible (*subPanel);
    noisePanel = std::make_unique<SectionFrame>();
    noisePanel->setComponentID ("noisePanel");
    addAndMakeVisible (*noisePanel);

    subTitle = std::make_unique<SectionTitle> ("SUB");
    subTitle->setComponentID ("subTitle");
    addAndMakeVisible (*subTitle);
    noiseTitle = std::make_unique<SectionTitle> ("NOISE");
    noiseTitle->setComponentID ("noiseTitle");
    addAndMakeVisible (*noiseTitle);

    subWaveDropdown = std::make_unique<ChoiceDropdown> ("Sub wave");
    subWaveDropdown->setComponentID ("subWave");
    subWaveDropdown->setJustification (juce::Justification::centredLeft);
    // Its field is narrow: the compact style leaves its wave names room.
    subWaveDropdown->setCompact (true);

    // Adds the item IDs 1 to 10 in the order of subWaveItems.
    for (int i = 0; i < (int) std::size (subWaveItems); ++i)
        subWaveDropdown->addItem (subWaveItems[i], sineItem + i);

    subWaveDropdown->getComboBox().onChange = [this] { subWaveChosen(); };
    subWaveField = compactField ("WAVE", subWaveDropdown.get());
    subWaveField->setComponentID ("subWaveField");
    addAndMakeVisible (*subWaveField);

    // The route toggle and its field are built only when subRouting is a choice parameter;
    // otherwise both stay null.
    if (auto* routing = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (ParameterIds::subRouting)))
    {
        subRouteToggle = std::make_unique<SegToggle> (*routing, juce::StringArray { "DRV", "CLN" });
        subRouteToggle->setComponentID ("subRoute");
        subRouteToggle->setGap (4);
        subRouteToggle->getCell (0).setTooltip ("Before drive and filter.");
        subRouteToggle->getCell (1).setTooltip ("After drive and filter.");
        subRouteField = std::make_unique<SegmentField> ("ROUTE", subRouteToggle.get());
        subRouteField->setComponentID ("subRouteField");
        subRouteField->setCompact (true);
        addAndMakeVisible (*subRouteField);
    }

    subLevelChip = std::make_unique<ValueChip> (state, ParameterIds::subLevel, "");
    subLevelChip->setComponentID ("subLevel");
    subLevelChip->setFormatter ([] (double decibels) { return levelText (decibels, -120.0); });
    subLevelChip->setTooltip ("Sub oscillator level into the bass path.");
    // The field is narrower than a chip: the value text needs the step arrows' room.
    subLevelChip->setShowsValueBar (false);
    subLevelField = compactField ("LEVEL", subLevelChip.get());
    subLevelField->setComponentID ("subLevelField");
    addAndMakeVisible (*subLevelField);

    if (auto* colour = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (ParameterIds::noiseColour)))
    {
        noiseColourToggle = std::make_unique<SegToggle> (*colour, juce::StringArray { "W", "P", "B" });
        noiseColourToggle->setComponentID ("noiseColour");
        noiseColourToggle->setGap (4);
        noiseColourToggle->getCell (0).setTooltip ("White noise.");
        noiseColourToggle->getCell (1).setTooltip ("Pink noise.");
        noiseColourToggle->getCell (2).setTooltip ("Brown noise.");
        noiseColourField = std::make_unique<SegmentField> ("COLOUR", noiseColourToggle.get());
        noiseColourField->setComponentID ("noiseColourField");
        noiseColourField->setCompact (true);
        addAndMakeVisible (*noiseColourField);
    }

    noiseRouteSwitch = std::make_unique<RouteSwitch> (state, ParameterIds::noiseRouting, 1,
                                                      RouteSwitch::Position { "PRE", "Noise before the filter." },
                                                      RouteSwitch::Position { "POST", "Noise after the filter." });
    noiseRouteSwitch->setComponentID ("noiseRoute");
    noiseRouteField = compactField ("ROUTE", noiseRouteSwitch.get());
    noiseRouteField->setComponentID ("noiseRouteField");
    addAndMakeVisible (*noiseRouteField);

    noiseLevelChip = std::make_unique<ValueChip> (state, ParameterIds::noiseLevel, "");
    noiseLevelChip->setComponentID ("noiseLevel");
    noiseLevelChip->setFormatter ([] (double decibels) { return levelText (decibels, -90.0); });
    noiseLevelChip->setTooltip ("Noise source level into the filter and amp envelope.");
    noiseLevelChip->setShowsValueBar (false);
    noiseLevelField = compactField ("LEVEL", noiseLevelChip.get());
    noiseLevelField->setComponentID ("noiseLevelField");
    addAndMakeVisible (*noiseLevelField);

    // Listens to both the mode and the wave, since either one changes which item stands for them.
    // The refresh call then shows the stored state at once.
    subWaveRefresh = std::make_unique<ParameterRefresh> ([this] { refreshSubWave(); });
    subWaveRefresh->listenTo (state, subModeId);
    subWaveRefresh->listenTo (state, subWaveId);
    refreshSubWave();
}

SourceUtilityStrip::~SourceUtilityStrip()
{
    // The listener is released first, so no refresh can reach the drop-down while the widgets are
    // being destroyed.
    subWaveRefresh.reset();
    noiseLevelChip.reset();
    subLevelChip.reset();
    noiseLevelField.reset();
    subLevelField.reset();
    noiseRouteField.reset();
    noiseRouteSwitch.reset();
    noiseColourField.reset();
    noiseColourToggle.reset();
    subRouteField.reset();
    subRouteToggle.reset();
    subWaveField.reset();
    subWaveDropdown.reset();
    noiseTitle.reset();
    subTitle.reset();
    noisePanel.reset();
    subPanel.reset();
}

void SourceUtilityStrip::subWaveChosen()
{
    // Ignores the change while refreshSubWave is setting the selection, so a refresh never writes
    // the parameters back.
    if (refreshing)
        return;

    const auto item = subWaveDropdown->getSelectedId();

    // An ID below 1, as with no selection, writes nothing.
    if (item < sineItem)
        return;

    if (item == sineItem)
    {
        // The sine item writes only the mode and leaves the sub wave as it was, so choosing a
        // phase-distortion item again restores that wave's item on refresh.
        setChoiceIfChanged (state, subModeId, 0);
    }
    else
    {
        // The mode is written first, then the wave: "SQR" is item 4, which sets mode 1 and wave 2.
        setChoiceIfChanged (state, subModeId, 1);
        setChoiceIfChanged (state, subWaveId, item - 2);
    }

    // Re-reads the parameters so the drop-down shows what they hold afterwards, including when a
    // missing parameter skipped a write.
    refreshSubWave();
}

void SourceUtilityStrip::refreshSubWave()
{
    const auto* mode = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (subModeId));
    const auto* wave = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (subWaveId));
    // Mode index 0 gives the sine item, and any other mode gives wave + 2. A missing mode
    // parameter falls to the wave branch, and a missing wave parameter gives item 2.
    const auto item =
        mode != nullptr && mode->getIndex() == 0 ? sineItem : (wave != nullptr ? wave->getIndex() + 2 : 2);

    // The previous flag is restored rather than cleared, so a nested call cannot drop an outer
    // call's guard.
    const auto wasRefreshing = refreshing;
    refreshing = true;
    subWaveDropdown->setSelectedId (item, juce::dontSendNotification);
    repaint();
    refreshing = wasRefreshing;
}

void SourceUtilityStrip::resized()
{
    // A zero-sized strip lays out nothing.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    subPanel->setBounds (0, 0, 96, 312);
    noisePanel->setBounds (108, 0, 96, 312);
    subTitle->setBounds (20, 8, 56, 22);
    noiseTitle->setBounds (128, 8, 56, 22);

    // Stacks fields from y 38 in 274 px: each field is up to 66 tall with gaps of up to 8, both
    // shrunk to the space left. Three fields take 66 + 8 + 66 + 8 + 66 = 214 px. A null field is
    // skipped, so the ones after it move up.
    const auto stack = [] (int x, std::initializer_list<juce::Component*> fields)
    {
        auto y = 38;
        auto space = 274;

        for (auto* field : fields)
        {
            if (field == nullptr)
                continue;

            const auto height = juce::jmin (66, space);
            field->setBounds (x, y, 56, height);
            space -= height;
            const auto gap = juce::jmin (8, space);
            space -= gap;
            y += height + gap;
        }
    };

    // The sub column starts at x 20 and the noise column at x 128, the same x as their titles.
    stack (20, { subWaveField.get(), subRouteField.get(), subLevelField.get() });
    stack (128, { noiseColourField.get(), noiseRouteField.get(), noiseLevelField.get() });
}
} // namespace vorlans::ui::widgets
