// Block processing: the input chooses the sample rate and block sizes, then per block the
// MIDI (any bytes, system exclusive included, at any position) and host parameter changes.

#include "FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input (data, size);

    const double rates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
    const double rate = rates[input.ConsumeIntegralInRange<int> (0, 4)];
    const int maxBlock = input.ConsumeIntegralInRange<int> (1, 1024);
    auto processor = fuzz::preparedProcessor (rate, maxBlock);
    const int numParameters = (int) processor->parameterList.size();

    juce::AudioBuffer<float> buffer (2, maxBlock);
    juce::MidiBuffer midi;

    for (int block = 0; block < 64 && input.remaining_bytes() > 0; ++block)
    {
        const int samples = input.ConsumeIntegralInRange<int> (0, maxBlock);
        const int events = input.ConsumeIntegralInRange<int> (0, 12);
        midi.clear();

        for (int e = 0; e < events && input.remaining_bytes() > 0; ++e)
        {
            const int position = input.ConsumeIntegralInRange<int> (-4, samples + 4);

            switch (input.ConsumeIntegralInRange<int> (0, 3))
            {
                case 0:
                case 1:
                {
                    // A short message of any bytes; the buffer keeps only what parses.
                    const std::uint8_t bytes[3] = { (std::uint8_t) (0x80 | input.ConsumeIntegral<std::uint8_t>()),
                                                    input.ConsumeIntegral<std::uint8_t>(),
                                                    input.ConsumeIntegral<std::uint8_t>() };
                    midi.addEvent (bytes, 3, position);
                    break;
                }

                case 2:
                {
                    auto body = input.ConsumeBytes<std::uint8_t> (input.ConsumeIntegralInRange<std::size_t> (0, 48));
                    body.insert (body.begin(), 0xf0);
                    body.push_back (0xf7);
                    midi.addEvent (body.data(), (int) body.size(), position);
                    break;
                }

                default:
                {
                    auto* parameter = processor->parameterList[(size_t) input.ConsumeIntegralInRange<int> (0, numParameters - 1)];
                    parameter->setValueNotifyingHost (input.ConsumeProbability<float>());
                    break;
                }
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
