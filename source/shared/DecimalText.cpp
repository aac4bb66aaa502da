/*
 * Walks one character pointer through an optional sign, mantissa digits with an optional point,
 * and an optional exponent, and accepts only when the terminator follows.
 */
#include "shared/DecimalText.h"

namespace vorlans
{
bool isDecimalNumber (const juce::String& text)
{
    auto p = text.getCharPointer();
    const auto digits = [&p]
    {
        int count = 0;

        for (; *p >= '0' && *p <= '9'; ++p)
            ++count;

        return count;
    };

    if (*p == '+' || *p == '-')
        ++p;

    int mantissa = digits();

    if (*p == '.')
    {
        ++p;
        mantissa += digits();
    }

    // A lone '.', '+' or '-' stops here, because the mantissa has no digits.
    if (mantissa == 0)
        return false;

    if (*p == 'e' || *p == 'E')
    {
        ++p;

        if (*p == '+' || *p == '-')
            ++p;

        if (digits() == 0)
            return false;
    }

    return p.isEmpty();
}
} // namespace vorlans
