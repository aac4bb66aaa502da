/*
 * Draws the header strip and places its controls: the program icon, title and column captions are
 * painted, and the preset navigator, octave step chips, glide chip, legato button, tempo display,
 * settings button and master chip sit on fixed columns. The octave chips and the tempo field each
 * write their parameter as one gesture. Two parameter refreshers repaint the header when the
 * octave, LFO sync or sync tempo change, and the sync one also refreshes the tempo shown. The
 * tempo display shows the host tempo once one is published, or else the sync tempo parameter,
 * clamped to 40–240. A double-click opens an inline field that commits on Return or focus loss and
 * cancels on Escape.
 */
#include "ui/frame/Header.h"

#include "shared/Palette.h"
#include "shared/ParameterIds.h"
#include "ui/look/ChipPainter.h"
#include "ui/look/FocusRing.h"
#include "ui/look/Typography.h"
#include "ui/look/ValueText.h"

#include "BinaryData.h"

#include <cmath>

namespace vorlans::ui
{
namespace
{
// Range for both typed and shown tempos: typing 300 stores 240, and a host at 12 is shown as 40.
constexpr double minTempo = 40.0;
constexpr double maxTempo = 240.0;
// The captions fill a 22-pixel band at the top, and the control row starts just under it, 44 high,
// so it ends at 66.
constexpr int captionHeight = 22;
constexpr int rowTop = 22;
constexpr int rowHeight = 44;

// Columns on the 108-pixel pitch, in the header's own coordinates.
constexpr int octaveX = 540;
// Each column is 108 further on, except that the tempo at 972 skips 864, where no control sits.
constexpr int glideX = 648;
constexpr int legatoX = 756;
constexpr int tempoX = 972;
constexpr int menuX = 1080;
constexpr int masterX = 1188;
// A 96-pixel width on the 108 pitch leaves a 12-pixel gap between columns.
constexpr int columnWidth = 96;

// Prefix for negative octave text, used by the down chip's label and by octaveCaption.
const juce::String minusSign (juce::CharPointer_UTF8 ("\xe2\x88\x92"));

/** The program icon, decoded at the first header paint and kept for the process. */
const juce::Image& programIcon()
{
    // A function-local static is built once, on first use. A missing or empty resource yields an
    // invalid image, which paint then skips.
    static const juce::Image icon = []
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource ("icon_1024_png", size);
        return data != nullptr && size > 0 ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
    }();
    return icon;
}

/** The bounds moved by half a pixel and made one pixel narrower and lower. */
juce::Rectangle<float> borderBounds (juce::Rectangle<int> bounds)
{
    // The half-pixel shift puts a 1-pixel stroke on pixel centres inside the bounds: 96 x 44 at
    // 0,0 gives 0.5, 0.5, 95 x 43. Empty bounds clamp to zero size rather than going negative.
    return bounds.toFloat()
        .translated (0.5f, 0.5f)
        .withSize (juce::jmax (0.0f, (float) bounds.getWidth() - 1.0f),
                   juce::jmax (0.0f, (float) bounds.getHeight() - 1.0f));
}

// Wrapping the set in a begin/end pair lets the host take the click or typed entry as one complete
// change, not an open gesture.
void setAsOneGesture (juce::RangedAudioParameter& parameter, float normalisedValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}
} // namespace

//==============================================================================
Header::StepChip::StepChip (const juce::String& chipText)
    : MainButtonOnly<juce::Button> (chipText)
{
    setSize (44, 44);
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // The title follows the text: "+1" is up, and any other text is down.
    setTitle (chipText == "+1" ? "Octave up" : "Octave down");
    setTooltip (getTitle());
}

void Header::StepChip::paintButton (juce::Graphics& g, bool hover, bool down)
{
    drawChip (g, getLocalBounds().toFloat(), hover, down, false, showsFocusRing (*this), isEnabled());
    g.setColour (symbolInk (isEnabled(), hover));
    g.setFont (fontForRole (TypeRole::label));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}

//==============================================================================
Header::SettingsButton::SettingsButton()
    : MainButtonOnly<juce::Button> ("settings")
{
    setSize (44, 44);
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTitle ("Settings");
    setTooltip ("Settings");
}

void Header::SettingsButton::paintButton (juce::Graphics& g, bool hover, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    drawChip (g, bounds, hover, down, false, showsFocusRing (*this), isEnabled());

    const auto cx = bounds.getCentreX(), cy = bounds.getCentreY();
    g.setColour (symbolInk (isEnabled(), hover));
    g.drawEllipse (cx - 5.0f, cy - 5.0f, 10.0f, 10.0f, 1.4f);
    g.fillEllipse (cx - 1.5f, cy - 1.5f, 3.0f, 3.0f);

    // Eight ticks, one every 45 degrees, run from radius 8 to 10.4, outside the ring of radius 5.
    for (int k = 0; k < 8; ++k)
    {
        const auto a = (float) k * juce::MathConstants<float>::twoPi / 8.0f;
        g.drawLine (cx + 8.0f * std::cos (a), cy + 8.0f * std::sin (a), cx + 10.4f * std::cos (a),
                    cy + 10.4f * std::sin (a), 1.3f);
    }
}

//==============================================================================
Header::TransportBpmDisplay::TransportBpmDisplay (juce::AudioProcessorValueTreeState& t)
    : tree (t)
{
    // Clicks reach the inline entry too, so a click inside it places the caret.
    setInterceptsMouseClicks (true, true);
    setTooltip ("Double-click to type the sync tempo");
}

Header::TransportBpmDisplay::~TransportBpmDisplay()
{
    // The callbacks are cleared so that a focus loss while the field is torn down cannot call back
    // into a display being destroyed.
    if (inlineEditor != nullptr)
    {
        inlineEditor->onReturnKey = nullptr;
        inlineEditor->onEscapeKey = nullptr;
        inlineEditor->onFocusLost = nullptr;
    }
}

juce::String Header::TransportBpmDisplay::tempoText (double bpm)
{
    // Below 100 one decimal is shown, so 92.5 gives "92.5", while 120.4 gives "120".
    return bpm < 100.0 ? juce::String (bpm, 1) : juce::String (bpm, 0);
}

void Header::TransportBpmDisplay::setTempo (double bpm)
{
    tempo = bpm;
    repaint();
}

void Header::TransportBpmDisplay::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Only a main-button double-click opens the field.
    if (! isOtherThanMainButton (e))
        openEditor();
}

void Header::TransportBpmDisplay::openEditor()
{
    // A second double-click while the field is open leaves it as it is.
    if (inlineEditor != nullptr)
        return;

    inlineEditor = std::make_unique<juce::TextEditor>();
    auto& field = *inlineEditor;
    field.setFont (fontForRole (TypeRole::value));
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    field.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    field.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    // The caret is transparent, and only the selection highlight shows where typing goes.
    field.setColour (juce::CaretComponent::caretColourId, juce::Colours::transparentBlack);
    field.setColour (juce::TextEditor::textColourId, Palette::text.primary);
    field.setColour (juce::TextEditor::highlightedTextColourId, Palette::text.primary);
    field.setColour (juce::TextEditor::highlightColourId, Palette::accent.primary.withAlpha (0.35f));
    field.setInputRestrictions (0, "0123456789.");
    // The field is prefilled with one decimal and fully selected, so the first keystroke replaces
    // it.
    field.setText (juce::String (tempo, 1), false);
    field.selectAll();

    field.onReturnKey = [this] { commitEditor(); };
    field.onFocusLost = [this] { commitEditor(); };
    field.onEscapeKey = [this] { cancelEditor(); };

    addAndMakeVisible (field);
    // resized is called by hand to place the new field 8 pixels in from the sides and 4 from the
    // top and bottom.
    resized();

    // Focus is asked for only while the field is on screen.
    if (field.isShowing())
        field.grabKeyboardFocus();
}

void Header::TransportBpmDisplay::commitEditor()
{
    if (inlineEditor == nullptr)
        return;

    const auto text = inlineEditor->getText().trim();

    // Text without a digit ("", ".") is no tempo: the previous one stays.
    if (text.containsAnyOf ("0123456789"))
    {
        // The entry is clamped before conversion: "300" becomes 240, then convertTo0to1 maps it
        // into the parameter's normalised range.
        const auto value = juce::jlimit (minTempo, maxTempo, text.getDoubleValue());

        if (auto* parameter = tree.getParameter (ParameterIds::lfoSyncBpm))
            setAsOneGesture (*parameter, parameter->convertTo0to1 ((float) value));

        // The local tempo is set too, so the display shows the entry at once.
        tempo = value;
    }

    closeEditor();
}

void Header::TransportBpmDisplay::cancelEditor()
{
    closeEditor();
}

void Header::TransportBpmDisplay::closeEditor()
{
    if (inlineEditor == nullptr)
        return;

    // Moving out of inlineEditor nulls it immediately, so a re-entrant commit returns early and
    // paint draws the text again. The shared pointer keeps the field alive until the queued lambda
    // drops it.
    std::shared_ptr<juce::TextEditor> closing (std::move (inlineEditor));
    closing->onReturnKey = nullptr;
    closing->onEscapeKey = nullptr;
    closing->onFocusLost = nullptr;
    removeChildComponent (closing.get());

    // The field may be inside its own callback: it goes once that has returned.
    juce::MessageManager::callAsync ([closing] {});
    repaint();
}

void Header::TransportBpmDisplay::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    g.setColour (Palette::control.fill);
    g.fillRoundedRectangle (bounds.toFloat(), 2.0f);
    g.setColour (Palette::control.border);
    g.drawRoundedRectangle (borderBounds (bounds), 2.0f, 1.0f);

    // While the field is open, it draws the digits itself.
    if (inlineEditor != nullptr)
        return;

    g.setFont (fontForRole (TypeRole::value));
    g.setColour (Palette::text.secondary);
    g.drawText (tempoText (tempo), bounds.reduced (8, 0), juce::Justification::centredLeft, true);
}

void Header::TransportBpmDisplay::resized()
{
    if (inlineEditor != nullptr)
    {
        const auto b = getLocalBounds();
        inlineEditor->setBounds (b.getX() + 8, b.getY() + 4, juce::jmax (0, b.getWidth() - 16),
                                 juce::jmax (0, b.getHeight() - 8));
    }
}

//==============================================================================
//==============================================================================
Header::Header (VorlansAudioProcessor& p)
    : processor (p),
      tree (p.apvts),
      octaveDown (minusSign + "1"),
      tempoDisplay (p.apvts)
{
    addAndMakeVisible (presetNav);
    // The navigator's buttons go through the header's own callbacks. These are checked at each
    // call, so they may be set after construction or left empty.
    presetNav.onPreviousPreset = [this]
    {
        if (onPreviousPreset)
            onPreviousPreset();
    };
    presetNav.onNextPreset = [this]
    {
        if (onNextPreset)
            onNextPreset();
    };
    presetNav.onBrowse = [this]
    {
        if (onBrowse)
            onBrowse();
    };

    octaveDown.onClick = [this] { stepOctave (-1); };
    octaveUp.onClick = [this] { stepOctave (1); };
    addAndMakeVisible (octaveDown);
    addAndMakeVisible (octaveUp);

    glideChip.bindParameter (tree, ParameterIds::glideTime, {});
    glideChip.setLabel ("Glide amount");
    glideChip.setFormatter ([] (double seconds) { return formatGlideTime (seconds); });
    addAndMakeVisible (glideChip);

    legatoButton.setTooltip ("Legato envelope retriggering");
    addAndMakeVisible (legatoButton);

    // Without a legato parameter the button stays unbound.
    if (tree.getParameter (ParameterIds::legato) != nullptr)
        legatoAttachment = std::make_unique<ButtonBinding> (tree, ParameterIds::legato, legatoButton);

    addAndMakeVisible (tempoDisplay);

    masterChip.bindParameter (tree, ParameterIds::outputGain, {});
    masterChip.setLabel ("Master volume");
    masterChip.setFormatter ([] (double decibels) { return masterLevelText (decibels); });
    addAndMakeVisible (masterChip);

    addAndMakeVisible (settingsButton);
    settingsButton.onClick = [this]
    {
        if (onSettings)
            onSettings();
    };

    // Paint reads the octave index for the caption, so an octave change only needs a repaint.
    octaveListener = std::make_unique<ParameterRefresh> ([this] { repaint(); });
    octaveListener->listenTo (tree, ParameterIds::octave);
    // The sync state picks the caption ("SYNC BPM" or "BPM") and the sync tempo may be what is
    // shown, so both refresh the tempo and repaint.
    syncListener = std::make_unique<ParameterRefresh> (
        [this]
        {
            refreshTransport();
            repaint();
        });
    syncListener->listenTo (tree, ParameterIds::lfo1Sync);
    syncListener->listenTo (tree, ParameterIds::lfoSyncBpm);

    repaint();
    // The first tempo is taken here, before any parameter change arrives.
    refreshTransport();
}

Header::~Header()
{
    // The listeners and the attachment go before the children they refer to.
    syncListener = nullptr;
    octaveListener = nullptr;
    legatoAttachment = nullptr;
}

void Header::setPresetPosition (int number, int count)
{
    presetNav.setPresetPosition (number, count);
}

void Header::setPresetName (const juce::String& name)
{
    presetNav.setPresetName (name);
}

void Header::refreshTransport()
{
    // A relaxed load is enough, as the value is only displayed.
    auto bpm = (double) processor.engine.hostBpm.load (std::memory_order_relaxed);

    // Nothing published before the first block: the sync tempo as set.
    if (! (bpm > 0.0))
    {
        const auto* raw = processor.lfoSyncBpmValue;
        // With no sync tempo value to read, 120 is shown.
        bpm = raw != nullptr ? (double) raw->load() : 120.0;
    }

    const auto clamped = juce::jlimit (minTempo, maxTempo, bpm);

    // The display is only set, and repainted, when the clamped tempo moves.
    if (! juce::approximatelyEqual (clamped, tempoDisplay.getTempo()))
        tempoDisplay.setTempo (clamped);
}

juce::String Header::octaveCaption (int index)
{
    // Index 2 is the middle: index 0 gives "OCT " plus the prefix and 2, and index 4 gives "OCT
    // +2".
    if (index == 2)
        return "OCT 0";

    return index < 2 ? "OCT " + minusSign + juce::String (2 - index) : "OCT +" + juce::String (index - 2);
}

juce::String Header::masterLevelText (double decibels)
{
    // At -59.5 dB or lower, the fixed silence text is shown instead of a number.
    if (decibels <= -59.5)
        return juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92\xe2\x88\x9e dB"));

    return formatSignedNumber (decibels, 1, false, false, false) + " dB";
}

int Header::octaveIndex() const
{
    if (auto* octave = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (ParameterIds::octave)))
        return octave->getIndex();

    // A missing octave parameter reads as index 2, so the caption shows "OCT 0".
    return 2;
}

bool Header::lfoSynced() const
{
    if (auto* sync = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (ParameterIds::lfo1Sync)))
        return sync->getIndex() != 0;

    return false;
}

void Header::stepOctave (int step)
{
    auto* octave = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (ParameterIds::octave));

    if (octave == nullptr)
        return;

    const auto current = octave->getIndex();
    // The step is clamped to the choice list. At either end the target equals the current index,
    // and no gesture is sent.
    const auto target = juce::jlimit (0, octave->choices.size() - 1, current + step);

    if (target != current)
        setAsOneGesture (*octave, octave->convertTo0to1 ((float) target));
}

void Header::paint (juce::Graphics& g)
{
    // No background: the editor's ground shows through above the bottom rule.
    g.setColour (Palette::border.hair);
    g.fillRect (0, getHeight() - 1, getWidth(), 1);

    if (const auto& icon = programIcon(); icon.isValid())
    {
        const juce::Graphics::ScopedSaveState saved (g);
        // The icon is drawn at 8,26 in a 44-pixel square, clipped to corners of radius 12.
        const juce::Rectangle<float> iconBounds (8.0f, 26.0f, 44.0f, 44.0f);
        juce::Path clip;
        clip.addRoundedRectangle (iconBounds, 12.0f, 12.0f);
        g.reduceClipRegion (clip);
        g.drawImage (icon, iconBounds, juce::RectanglePlacement::stretchToFit);
    }

    g.setFont (fontForRole (TypeRole::title));
    g.setColour (Palette::text.primary);
    g.drawText ("VORLANS", 60, 8, 136, 80, juce::Justification::centredLeft, true);

    g.setFont (fontForRole (TypeRole::micro));
    g.setColour (Palette::text.tertiary);

    const auto caption = [&g] (int x, const juce::String& text)
    { g.drawText (text.toUpperCase(), x, 0, columnWidth, captionHeight, juce::Justification::centredLeft, true); };

    caption (octaveX, octaveCaption (octaveIndex()));
    caption (glideX, "GLIDE");
    caption (legatoX, "LEGATO");
    caption (tempoX, lfoSynced() ? "SYNC BPM" : "BPM");
    caption (menuX, "MENU");
    caption (masterX, "MASTER");
}

void Header::resized()
{
    const auto origin = getLocalBounds().getPosition();
    const auto place = [origin] (juce::Component& c, int x, int y, int w, int h)
    { c.setBounds (origin.x + x, origin.y + y, w, h); };

    // The navigator spans the full 96-pixel height, not only the control row.
    place (presetNav, 216, 0, 312, 96);
    place (octaveDown, octaveX, rowTop, 44, rowHeight);
    // The up chip starts 52 in, leaving an 8-pixel gap, so the two 44-pixel chips fill the
    // 96-pixel column.
    place (octaveUp, octaveX + 52, rowTop, 44, rowHeight);
    place (glideChip, glideX, rowTop, columnWidth, rowHeight);
    place (legatoButton, legatoX, rowTop, columnWidth, rowHeight);
    place (tempoDisplay, tempoX, rowTop, columnWidth, rowHeight);
    place (settingsButton, menuX, rowTop, columnWidth, rowHeight);
    place (masterChip, masterX, rowTop, columnWidth, rowHeight);
}
} // namespace vorlans::ui
