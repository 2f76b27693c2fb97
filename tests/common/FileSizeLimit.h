// A full disk for one scope, without a filesystem of its own: writes past
// `bytes` fail with EFBIG ("File too large") as long as the guard lives.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace qvtest {

class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        // The signal would end the process; the failed write is what the code must see.
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FOld);
        rlimit small = FOld;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    rlimit FOld {};
    void (*FOldHandler)(int) = nullptr;
};

} // namespace qvtest
