#pragma once

#include <juce_core/juce_core.h>

namespace vorlans
{
/** The longest preset name kept, in characters. Written into a state or a preset file, a
    character takes at most ten bytes (a character reference), so a name stays far inside
    what the state, preset and settings readers take. */
constexpr int maxPresetNameLength = 128;

/** The longest preset source kept: "user:" and a path, which Linux limits to 4096 bytes. */
constexpr int maxPresetSourceLength = 4096 + 8;

/** A preset name as the program keeps it, whatever came in (the rename field, the naming
    alert, a preset file, a host state): without control characters (U+0000 to U+001F, U+007F
    to U+009F) and without the code points XML cannot carry (U+FFFE, U+FFFF, surrogates), which
    the guarded reader refuses when they come back; trimmed; and cut to maxPresetNameLength
    characters. */
juce::String cleanPresetName (const juce::String& name);
} // namespace vorlans
