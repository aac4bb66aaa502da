#pragma once

#include "shared/ModulationIndices.h"

#include <juce_graphics/juce_graphics.h>

namespace vorlans::ui::matrix
{
/** The identifier a drag of this source carries ("velocity", "key", "modwheel",
    "aftertouch", "lfo1", "dcw1Env", "dcw2Env" for 1 to 7); empty for 0 and out of range. */
juce::String sourceIdentifier (int sourceIndex);

/** The one name the interface gives sources 1 to 7, in the knobs' menus, their summary and
    the routing rows alike; entry i - 1 names source i. */
juce::StringArray modSourceDisplayNames();

/** The name of source 0 to 7: "Off" for 0, else its display name; empty out of range. */
juce::String modSourceName (int sourceIndex);

/** The one name the interface gives modulation destination 0 to 22 ("Off", "Filter cutoff",
    "OSC 1 DCW" ...), in menus and lists alike; empty out of range. */
juce::String modDestinationDisplayName (int destinationIndex);

/** The palette colour of a source identifier (exact, case-sensitive); any other text gives
    accent.primary. Read at call time, so a theme change shows at the next paint. */
juce::Colour sourceColour (const juce::String& identifier);
} // namespace vorlans::ui::matrix

namespace vorlans::ui::widgets
{
/** The source index a drag description names: an int as it is, a source identifier by the
    table (exact, case-sensitive), anything else 0. */
int modulationSourceIndex (const juce::var& description);
} // namespace vorlans::ui::widgets
