// Block processing: the input chooses the sample rate and block sizes, then per block the
// MIDI (any bytes, system exclusive included, at any position), host parameter changes and
// direct writes of any float into the raw values the engine reads. Read front to back, so
// seeds can be written by hand:
//   rate index, max block (2 bytes), then per block: samples (2 bytes), event count, events;
//   an event is a kind, a position (2 bytes) and its bytes: kinds 0 and 1 a short message
//   (3 bytes), 2 a system exclusive body (length, bytes), 3 a host change (parameter index,
//   value / 255), 4 a raw write (parameter index, 4 bytes of a little-endian float).

#include "FuzzSupport.h"

#include <cstring>
#include <vector>

namespace
{
struct ByteReader
{
    const std::uint8_t* data;
    std::size_t remaining;

    bool empty() const { return remaining == 0; }

    std::uint8_t next()
    {
        if (remaining == 0)
            return 0;

        --remaining;
        return *data++;
    }

    int nextWord() { return next() | (next() << 8); }

    float nextFloat()
    {
        const std::uint32_t bits = (std::uint32_t) nextWord() | ((std::uint32_t) nextWord() << 16);
        float value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }
};
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    ByteReader input { data, size };

    const double rates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
    const double rate = rates[input.next() % 5];
    const int maxBlock = 1 + input.nextWord() % 1024;
    auto processor = fuzz::preparedProcessor (rate, maxBlock);
    const int numParameters = (int) processor->parameterList.size();

    juce::AudioBuffer<float> buffer (2, maxBlock);
    juce::MidiBuffer midi;
    std::vector<std::uint8_t> sysex;

    for (int block = 0; block < 64 && ! input.empty(); ++block)
    {
        const int samples = input.nextWord() % (maxBlock + 1);
        const int events = input.next() % 13;
        midi.clear();

        for (int e = 0; e < events && ! input.empty(); ++e)
        {
            const int kind = input.next() % 5;
            const int position = input.nextWord() % (samples + 9) - 4;

            if (kind <= 1)
            {
                const std::uint8_t bytes[3] = { (std::uint8_t) (0x80 | input.next()), input.next(), input.next() };
                midi.addEvent (bytes, 3, position);
            }
            else if (kind == 2)
            {
                sysex.assign (1, 0xf0);

                for (int i = input.next() % 49; --i >= 0;)
                    sysex.push_back (input.next());

                sysex.push_back (0xf7);
                midi.addEvent (sysex.data(), (int) sysex.size(), position);
            }
            else
            {
                const auto index = (size_t) (input.next() % numParameters);

                if (kind == 3)
                    processor->parameterList[index]->setValueNotifyingHost (input.next() / 255.0f);
                else if (auto* raw = processor->rawValues[index])
                    raw->store (input.nextFloat());
            }
        }

        buffer.setSize (2, samples, false, false, true);
        processor->processBlock (buffer, midi);

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (const float s = buffer.getSample (channel, i); ! std::isfinite (s) || std::abs (s) > 1.0e6f)
                    fuzz::fail ("output sample not finite or out of all proportion");
    }

    return 0;
}
