// User presets: the input is the bytes of a preset file, loaded as the editor's load from
// file does: read from the file through the guarded reader, applied, and named.

#include "FuzzSupport.h"

#include "ui/presets/UserPresets.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto file = fuzz::writeInput ("preset.xml", data, size);
    const auto document = vorlans::ui::readUserPresetDocument (file);

    if (document == nullptr)
        return 0;

    // One instance for the whole run: applying a document sets every parameter.
    static auto* processor = fuzz::preparedProcessor().release();

    if (processor->applyPresetState (*document))
        processor->setPresetInfo (vorlans::ui::userPresetDisplayName (*document, file),
                                  vorlans::ui::userPresetSource (file));

    fuzz::expectFiniteOutput (*processor);
    fuzz::expectSavedIsPlayed (*processor);
    return 0;
}
