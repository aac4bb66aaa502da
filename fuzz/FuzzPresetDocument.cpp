// Preset documents: the input is the bytes of a preset file or embedded resource, read
// through the guarded reader and applied as the preset loaders do.

#include "FuzzSupport.h"

#include "presets/EmbeddedPresets.h"
#include "shared/GuardedXml.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto* text = reinterpret_cast<const char*> (data);
    const auto document = vorlans::readGuardedXml (text, size, "preset");

    // The embedded path reads through the same guard.
    const auto embedded = vorlans::presets::parseEmbeddedXml (text, (int) std::min<std::size_t> (size, 1u << 30));

    if ((document == nullptr) != (embedded == nullptr))
        fuzz::fail ("the embedded path and the file path disagree");

    if (document == nullptr)
        return 0;

    // One instance for the whole run: applying a document sets every parameter.
    static auto* processor = fuzz::preparedProcessor().release();
    processor->applyPresetState (*document);
    fuzz::expectFiniteOutput (*processor);
    fuzz::expectSavedIsPlayed (*processor);

    if (const auto saved = processor->getParameterStateXml();
        saved == nullptr || saved->getNumChildElements() != (int) processor->parameterList.size())
        fuzz::fail ("the preset document of the current values is incomplete");

    return 0;
}
