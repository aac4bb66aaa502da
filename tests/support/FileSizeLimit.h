#pragma once

#include <csignal>
#include <sys/resource.h>

/** A nearly full disk for every file this process writes while it lives: the kernel cuts a
    write short, then refuses the rest (EFBIG), past the limit, whatever the writer above it.
    The signal the kernel sends with a refused write is ignored meanwhile. Only the soft limit
    changes, so the old one comes back without privileges. */
struct FileSizeLimit
{
    explicit FileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &saved);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        const rlimit limited { bytes, saved.rlim_max };
        setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, previousHandler);
    }

    FileSizeLimit (const FileSizeLimit&) = delete;
    FileSizeLimit& operator= (const FileSizeLimit&) = delete;

    rlimit saved {};
    void (*previousHandler) (int) = SIG_DFL;
};
