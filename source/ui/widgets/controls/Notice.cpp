#include "ui/widgets/controls/Notice.h"

#include "shared/Palette.h"
#include "ui/look/Typography.h"
#include "ui/widgets/controls/OverlaySurface.h"

#include <cmath>

namespace vorlans::ui::widgets
{
namespace
{
// A short message wraps in a narrow bubble beside its control; a long one takes more width
// rather than many lines.
constexpr int maximumTextWidth = 240;
constexpr int longTextWidth = 400;
constexpr int longTextCharacters = 100;
constexpr int padding = 8;
constexpr int gap = 4;
// Reading time beyond the shortest showing, and the longest a notice stays.
constexpr int millisecondsPerCharacter = 60;
constexpr int longestMilliseconds = 15000;

/** How long a text shows: at least Notice::showMilliseconds, longer for a longer text. */
int readingMilliseconds (const juce::String& text)
{
    return juce::jlimit (Notice::showMilliseconds, longestMilliseconds, text.length() * millisecondsPerCharacter);
}
} // namespace

class Notice::Bubble : public juce::Component
{
public:
    Bubble (Notice& n, const juce::String& message)
        : text (message),
          notice (n)
    {
        setAlwaysOnTop (true);
        setWantsKeyboardFocus (false);
        setAccessible (true);
        setTitle (message);

        juce::AttributedString attributed (text);
        attributed.setFont (fontForRole (TypeRole::small));
        attributed.setColour (Palette::text.primary);
        attributed.setWordWrap (juce::AttributedString::byWord);
        const auto width = text.length() > longTextCharacters ? longTextWidth : maximumTextWidth;
        layout.createLayoutWithBalancedLineLengths (attributed, (float) width);
        setSize ((int) std::ceil (layout.getWidth()) + 2 * padding, (int) std::ceil (layout.getHeight()) + 2 * padding);
    }

    void paint (juce::Graphics& g) override
    {
        const auto bounds = getLocalBounds().toFloat().reduced (0.5f);
        g.setColour (Palette::bg.panel);
        g.fillRoundedRectangle (bounds, 3.0f);
        g.setColour (Palette::semantic.warn);
        g.drawRoundedRectangle (bounds, 3.0f, 1.0f);
        layout.draw (g, getLocalBounds().reduced (padding).toFloat());
    }

    void mouseDown (const juce::MouseEvent&) override
    {
        // Deletes this bubble: nothing of it is touched afterwards, and JUCE's mouse
        // dispatch checks for a component gone during its own callback.
        notice.hide();
    }

    const juce::String text;

private:
    Notice& notice;
    juce::TextLayout layout;
};

Notice::Notice (juce::Component& ownerComponent)
    : owner (ownerComponent)
{}

Notice::~Notice()
{
    hide();
}

void Notice::show (const juce::String& text)
{
    show (text, owner);
}

void Notice::show (const juce::String& text, juce::Component& near)
{
    hide();

    auto& surface = overlaySurfaceFor (owner);
    bubble = std::make_unique<Bubble> (*this, text);
    bubble->setComponentID (bubbleID);

    // Above the control, centred on it, and kept inside the surface; below where the top is near.
    const auto target = &overlaySurfaceFor (near) == &surface ? areaOnSurface (near, near.getLocalBounds())
                                                              : areaOnSurface (owner, owner.getLocalBounds());
    auto area = bubble->getLocalBounds().withCentre ({ target.getCentreX(), 0 });
    area.setY (target.getY() - gap - area.getHeight());

    if (area.getY() < surface.getLocalBounds().getY())
        area.setY (target.getBottom() + gap);

    bubble->setBounds (area.constrainedWithin (surface.getLocalBounds()));
    surface.addAndMakeVisible (*bubble);
    startTimer (readingMilliseconds (text));
}

void Notice::hide()
{
    stopTimer();

    // Reset first: a bubble that is going no longer counts as shown.
    if (auto gone = std::move (bubble))
        if (auto* parent = gone->getParentComponent())
            parent->removeChildComponent (gone.get());
}

juce::Component* Notice::getBubble() const noexcept
{
    return bubble.get();
}

juce::String Notice::getText() const
{
    return bubble != nullptr ? bubble->text : juce::String();
}

void Notice::timerCallback()
{
    hide();
}

//==============================================================================
bool tellUser (juce::Component& near, const juce::String& text)
{
    for (auto* c = &near; c != nullptr; c = c->getParentComponent())
    {
        if (auto* board = dynamic_cast<NoticeBoard*> (c))
        {
            board->showNotice (near, text);
            return true;
        }
    }

    return false;
}
} // namespace vorlans::ui::widgets
