#include "shared/OutsideFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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

/** Why a call failed, in a few lower-case words. */
juce::String describeError (int error)
{
    switch (error)
    {
        case ENOSPC: return "the disk is full";
        case EDQUOT: return "the disk quota is used up";
        case EFBIG: return "the file would be larger than the system allows";
        case EROFS: return "the disk is read-only";
        case EACCES:
        case EPERM: return "permission denied";
        case ENOENT:
        case ENOTDIR: return "the folder does not exist";
        case ENAMETOOLONG: return "the name is too long";
        case EISDIR:
        case ENOTEMPTY:
        case EEXIST: return "a folder is in the way";
        case EIO: return "the disk reported an error";
        default: return juce::String (std::strerror (error)).toLowerCase();
    }
}

juce::Result failure (int error)
{
    return juce::Result::fail (describeError (error));
}

/** Where the links end, as the kernel would follow them; a dangling link's target too. */
juce::Result followLinks (juce::File& file)
{
    // The kernel's own limit on links in a row.
    for (int hops = 0; hops < 40; ++hops)
    {
        if (! file.isSymbolicLink())
            return juce::Result::ok();

        file = file.getLinkedTarget();
    }

    return juce::Result::fail ("too many symbolic links in a row");
}

/** Writes every byte, however many calls it takes; the error, or 0. */
int writeAll (int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const auto written = ::write (fd, data, size);

        if (written < 0 && errno == EINTR)
            continue;

        if (written < 0)
            return errno;

        // No progress and no error: the disk takes nothing more.
        if (written == 0)
            return ENOSPC;

        data += written;
        size -= (std::size_t) written;
    }

    return 0;
}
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

juce::Result writeFileWhole (const juce::File& file, const void* data, std::size_t size)
{
    auto target = file;

    if (auto followed = followLinks (target); followed.failed())
        return followed;

    const auto targetPath = target.getFullPathName();
    struct stat existing
    {};
    const auto replacing = ::stat (targetPath.toRawUTF8(), &existing) == 0;

    if (replacing && S_ISDIR (existing.st_mode))
        return juce::Result::fail (describeError (EISDIR));

    // Beside the target, so the rename stays on one file system and replaces it in one step.
    juce::File temporary;
    int fd = -1;

    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt)
    {
        temporary = target.getSiblingFile ("." + target.getFileName() + "."
                                           + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()));
        fd = ::open (temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

        if (fd < 0 && errno != EEXIST)
            return failure (errno);
    }

    if (fd < 0)
        return juce::Result::fail ("no temporary file could be made");

    auto discard = [&temporary] (juce::Result result)
    {
        temporary.deleteFile();
        return result;
    };

    {
        const Descriptor written (fd);

        if (replacing && ::fchmod (fd, existing.st_mode & 07777) != 0)
            return discard (failure (errno));

        if (const auto error = writeAll (fd, static_cast<const char*> (data), size); error != 0)
            return discard (failure (error));

        // Some file systems report a full disk only here.
        if (::fsync (fd) != 0)
            return discard (failure (errno));
    }

    // What reached the disk is what was meant, to the last byte.
    juce::MemoryBlock readBack;

    if (const auto read = readOutsideFile (temporary, size, readBack); read.failed())
        return discard (juce::Result::fail ("the written file cannot be read back: " + read.getErrorMessage()));

    if (readBack.getSize() != size || (size > 0 && std::memcmp (readBack.getData(), data, size) != 0))
        return discard (juce::Result::fail ("the written file does not read back the same"));

    if (std::rename (temporary.getFullPathName().toRawUTF8(), targetPath.toRawUTF8()) != 0)
        return discard (failure (errno));

    return juce::Result::ok();
}
} // namespace vorlans
