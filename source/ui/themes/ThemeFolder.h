#pragma once

#include <juce_core/juce_core.h>

namespace vorlans::ui
{
/** "Themes" in the program's folder, where users keep theme files; not created. */
juce::File themesFolder();

/** Creates the theme folder when it is missing and writes the template theme into it.
    An existing folder is left as it is, even without the template, so a user who deleted
    it does not get it back. Failures are silent. */
void prepareThemesFolder();
} // namespace vorlans::ui
