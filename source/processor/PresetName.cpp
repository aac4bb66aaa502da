#include "processor/PresetName.h"

#include <string>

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
    // Trimmed, then cut, then trimmed at the end again (a cut may leave a space last): the
    // same as skipping leading white space and taking what fits. A pasted name may be long,
    // and only its start is looked at.
    std::u32string kept;

    for (auto p = name.getCharPointer(); ! p.isEmpty() && (int) kept.size() < maxPresetNameLength;)
        if (const auto c = p.getAndAdvance();
            keptInName (c) && ! (kept.empty() && juce::CharacterFunctions::isWhitespace (c)))
            kept.push_back ((char32_t) c);

    return juce::String (
               juce::CharPointer_UTF32 (reinterpret_cast<const juce::CharPointer_UTF32::CharType*> (kept.c_str())))
        .trimEnd();
}
} // namespace vorlans
