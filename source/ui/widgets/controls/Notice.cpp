#include "ui/widgets/controls/Notice.h"

#include "shared/Palette.h"
#include "ui/look/Typography.h"
#include "ui/widgets/controls/OverlaySurface.h"

#include <cmath>

namespace vorlans::ui::widgets
{
namespace
{
constexpr int maximumTextWidth = 240;
constexpr int padding = 8;
constexpr int gap = 4;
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
        layout.createLayoutWithBalancedLineLengths (attributed, (float) maximumTextWidth);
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
    hide();

    auto& surface = overlaySurfaceFor (owner);
    bubble = std::make_unique<Bubble> (*this, text);

    // Above the control, centred on it, and kept inside the surface; below where the top is near.
    const auto target = areaOnSurface (owner, owner.getLocalBounds());
    auto area = bubble->getLocalBounds().withCentre ({ target.getCentreX(), 0 });
    area.setY (target.getY() - gap - area.getHeight());

    if (area.getY() < surface.getLocalBounds().getY())
        area.setY (target.getBottom() + gap);

    bubble->setBounds (area.constrainedWithin (surface.getLocalBounds()));
    surface.addAndMakeVisible (*bubble);
    startTimer (showMilliseconds);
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
} // namespace vorlans::ui::widgets
