/*
 * Checks the parameter ID strings: the list in ParameterIds::all has no duplicates, and the IDs
 * from oscillator(n) and matrixSlot(n) are all in that list and contain their number. The four
 * named envelopes use their prefix followed by Attack, Decay, Sustain and Release, and numbers
 * outside the oscillators 1 to 2 and slots 1 to 4 yield empty IDs. The idsOf overloads flatten
 * each group's fields into one vector for these checks.
 */
#include "shared/ParameterIds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace vorlans;

namespace
{
std::vector<std::string> idsOf (const ParameterIds::Envelope& e)
{
    return { e.attack, e.decay, e.sustain, e.release };
}

std::vector<std::string> idsOf (const ParameterIds::Oscillator& o)
{
    // An oscillator's list begins with its four DCW envelope IDs, then its seven own fields.
    auto ids = idsOf (o.dcwEnvelope);
    ids.insert (ids.end(), { o.wave, o.dcwDepth, o.level, o.pulseWidth, o.semitone, o.fine, o.sync });
    return ids;
}

std::vector<std::string> idsOf (const ParameterIds::MatrixSlot& s)
{
    return { s.source, s.destination, s.amount, s.curve };
}
} // namespace

TEST (ParameterIds, EveryIdIsListedOnce)
{
    const std::set<std::string> unique (std::begin (ParameterIds::all), std::end (ParameterIds::all));
    // The set equals the list in size only when no ID appears twice.
    EXPECT_EQ (unique.size(), std::size (ParameterIds::all));
}

TEST (ParameterIds, EachGroupNamesItsOwnNumbersParameters)
{
    const std::set<std::string> listed (std::begin (ParameterIds::all), std::end (ParameterIds::all));

    // Matrix slots run from 1 to 4; oscillators only from 1 to 2.
    for (int n = 1; n <= 4; ++n)
    {
        const auto number = std::to_string (n);
        std::vector<std::vector<std::string>> groups { idsOf (ParameterIds::matrixSlot (n)) };

        if (n <= 2)
            groups.push_back (idsOf (ParameterIds::oscillator (n)));

        for (const auto& group : groups)
            for (const auto& id : group)
            {
                EXPECT_EQ (listed.count (id), 1u) << id;
                // Only checks that the digit appears somewhere in the ID, not where.
                EXPECT_NE (id.find (number), std::string::npos) << id << " in group " << n;
            }
    }

    const std::pair<ParameterIds::Envelope, const char*> envelopes[] = {
        { ParameterIds::osc1DcwEnvelope, "osc1Dcw" },
        { ParameterIds::osc2DcwEnvelope, "osc2Dcw" },
        { ParameterIds::filterEnvelope, "filter" },
        { ParameterIds::ampEnvelope, "amp" },
    };

    for (const auto& [envelope, prefix] : envelopes)
    {
        // For "amp" this is ampAttack, ampDecay, ampSustain and ampRelease, in that order.
        const std::vector<std::string> expected { std::string (prefix) + "Attack", std::string (prefix) + "Decay",
                                                  std::string (prefix) + "Sustain", std::string (prefix) + "Release" };
        EXPECT_EQ (idsOf (envelope), expected) << prefix;
    }
}

TEST (ParameterIds, ANumberWithoutOscillatorOrSlotNamesNoParameter)
{
    // -1, 0 and 3 lie on either side of the oscillators 1 to 2; 0 and 5 below do the same for
    // slots 1 to 4.
    for (const int n : { -1, 0, 3 })
        for (const auto& id : idsOf (ParameterIds::oscillator (n)))
            EXPECT_EQ (id, "") << n;

    for (const int n : { 0, 5 })
        for (const auto& id : idsOf (ParameterIds::matrixSlot (n)))
            EXPECT_EQ (id, "") << n;
}
