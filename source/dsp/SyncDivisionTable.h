#pragma once

#include <array>

namespace vorlans
{
/** The LFO's tempo-sync divisions, slowest first: in sync mode the position of the
    rate knob picks one of them (lowest position "1/1", highest "1/32"). */
struct SyncDivisionTable
{
    struct Division
    {
        const char* label;
        float beats;
    };

    static constexpr int count = 10;

    static constexpr std::array<Division, count> divisions { {
        { "1/1", 4.0f },
        { "1/2", 2.0f },
        { "1/3", 4.0f / 3.0f },
        { "1/4", 1.0f },
        { "1/6", 2.0f / 3.0f },
        { "1/8", 0.5f },
        { "1/12", 1.0f / 3.0f },
        { "1/16", 0.25f },
        { "1/24", 1.0f / 6.0f },
        { "1/32", 0.125f },
    } };

    /** The division at an index, clamped to the table. */
    static constexpr const Division& at (int index) noexcept
    {
        return divisions[(size_t) (index < 0 ? 0 : (index >= count ? count - 1 : index))];
    }
};
} // namespace vorlans
