#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace vorlans
{
/** Bounds for XML that comes from outside the program (host state, preset files, embedded
    resources). Every format the program reads is a few levels deep and a few hundred
    elements long; the bounds leave ample room above that. */
struct XmlLimits
{
    std::size_t maxBytes = 256 * 1024;
    int maxDepth = 32;
    int maxElements = 4096;
    int maxAttributesPerElement = 64;
    int maxAttributes = 16384;
};

/** Checks that bytes are a document JUCE's XML parser reads safely, in one forward pass that
    neither recurses nor steps back: within the limits, valid UTF-8 without NUL or control
    characters, an optional XML declaration, then one element with matching close tags,
    attributes, text, comments and CDATA. DTDs, entity declarations, other processing
    instructions and references other than the five predefined entities and character
    references are refused (JUCE's parser loops, recurses or over-reads on them). Names are
    ASCII. Returns why the bytes are refused, or an empty string when they pass. */
juce::String findXmlHazard (const char* data, std::size_t size, const XmlLimits& limits = {});

/** Parses outside bytes once findXmlHazard passes them; null, with the reason in problem, when
    they are refused or do not parse. Logs nothing, for callers that report in words of their own. */
std::unique_ptr<juce::XmlElement> parseGuardedXml (const char* data, std::size_t size, juce::String& problem,
                                                   const XmlLimits& limits = {});

/** The same, logging one line that names the origin and the reason when the document is
    refused or does not parse. */
std::unique_ptr<juce::XmlElement> readGuardedXml (const char* data, std::size_t size, const juce::String& origin,
                                                  const XmlLimits& limits = {});

/** The same for a file, read as readOutsideFile reads it: only a regular file, and never more
    than the limit. No file at all gives null without a log line. */
std::unique_ptr<juce::XmlElement> readGuardedXmlFile (const juce::File& file, const XmlLimits& limits = {});
} // namespace vorlans
