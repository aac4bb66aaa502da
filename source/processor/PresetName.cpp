#include "processor/PresetName.h"

namespace vorlans
{
namespace
{
bool keptInName (juce::juce_wchar c)
{
    const auto code = (juce::uint32) c;

    if (code < 0x20 || (code >= 0x7f && code <= 0x9f))
        return false;

    return (code < 0xd800 || (code > 0xdfff && code < 0xfffe)) || (code >= 0x10000 && code <= 0x10ffff);
}
} // namespace

juce::String cleanPresetName (const juce::String& name)
{
    juce::String kept;
    kept.preallocateBytes (name.getNumBytesAsUTF8());

    for (auto p = name.getCharPointer(); ! p.isEmpty();)
        if (const auto c = p.getAndAdvance(); keptInName (c))
            kept += juce::String::charToString (c);

    kept = kept.trim();

    // Cut after trimming, then trim the end again: the cut may leave a space last.
    if (kept.length() > maxPresetNameLength)
        kept = kept.substring (0, maxPresetNameLength).trimEnd();

    return kept;
}
} // namespace vorlans
