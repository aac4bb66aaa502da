#include "shared/OutsideFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlans
{
namespace
{
juce::Result largerThan (std::size_t maxBytes)
{
    return juce::Result::fail ("larger than " + juce::String ((juce::int64) maxBytes) + " bytes");
}

/** Closes the descriptor when it goes. */
struct Descriptor
{
    explicit Descriptor (int fd)
        : value (fd)
    {}
    ~Descriptor()
    {
        if (value >= 0)
            ::close (value);
    }

    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;

    const int value;
};
} // namespace

juce::Result readOutsideFile (const juce::File& file, std::size_t maxBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();
    const auto path = file.getFullPathName();
    struct stat info
    {};

    // Looked at before it is opened: opening a FIFO for reading waits for a writer, and
    // opening a device may do something of its own.
    if (path.isEmpty() || ::stat (path.toRawUTF8(), &info) != 0)
        return juce::Result::fail ("it does not exist");

    if (! S_ISREG (info.st_mode))
        return juce::Result::fail ("it is not a regular file");

    // Non-blocking, and looked at again once open, in case the name was replaced meanwhile.
    const Descriptor fd (::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));

    if (fd.value < 0)
        return juce::Result::fail ("it cannot be read");

    if (::fstat (fd.value, &info) != 0 || ! S_ISREG (info.st_mode))
        return juce::Result::fail ("it is not a regular file");

    if (info.st_size > 0 && (std::size_t) info.st_size > maxBytes)
        return largerThan (maxBytes);

    // The reported size is only a first guess: one byte past the cap is enough to refuse.
    juce::MemoryOutputStream out (juce::jmin ((std::size_t) juce::jmax ((off_t) 0, info.st_size), maxBytes) + 1);
    char chunk[16384];

    for (;;)
    {
        const auto wanted = (std::size_t) juce::jmin ((juce::uint64) sizeof (chunk),
                                                      (juce::uint64) maxBytes + 1 - (juce::uint64) out.getDataSize());
        const auto got = ::read (fd.value, chunk, wanted);

        if (got < 0 && errno == EINTR)
            continue;

        if (got < 0)
            return juce::Result::fail ("it cannot be read");

        if (got == 0)
            break;

        out.write (chunk, (std::size_t) got);

        if (out.getDataSize() > maxBytes)
            return largerThan (maxBytes);
    }

    bytes = out.getMemoryBlock();
    return juce::Result::ok();
}
} // namespace vorlans
