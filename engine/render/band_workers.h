// Engine-internal: a small fork-join pool for the headless renderer. run() hands the
// bands of one frame to the calling thread and the helper threads, and returns when
// every band is done. Which thread fills a band never changes the bytes, only the time.
#pragma once

#include <functional>
#include <memory>

namespace eng {

class BandWorkers {
public:
    static constexpr int kMaxThreads = 8;  // past this the frame's memory traffic, not the cores, is the limit

    // threads: how many fill bands at once (1..kMaxThreads), the caller included.
    explicit BandWorkers(int threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    int getThreads() const;
    // Calls job(band) once for each band in [0, count); blocks until all have run.
    // job must not call run().
    void run(int count, const std::function<void(int band)>& job);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
