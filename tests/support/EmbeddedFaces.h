#pragma once

#include "BinaryData.h"

/** The six embedded interface faces, in the order of the resource table. */
struct EmbeddedFace
{
    const char* data;
    int size;
};

inline const EmbeddedFace embeddedFaces[] = {
    { BinaryData::SohneBuch_otf, BinaryData::SohneBuch_otfSize },
    { BinaryData::SohneBuchKursiv_otf, BinaryData::SohneBuchKursiv_otfSize },
    { BinaryData::SohneHalbfett_otf, BinaryData::SohneHalbfett_otfSize },
    { BinaryData::SohneFett_otf, BinaryData::SohneFett_otfSize },
    { BinaryData::SohneBreitBuch_otf, BinaryData::SohneBreitBuch_otfSize },
    { BinaryData::SohneBreitFett_otf, BinaryData::SohneBreitFett_otfSize },
};
