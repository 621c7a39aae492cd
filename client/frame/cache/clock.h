#pragma once

#include <QtGlobal>

namespace brenmoor::frame {

// Milliseconds on a monotonic scale. The cache reads time only through this, so tests can step
// time forward instead of waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() const = 0;
};

// The process's monotonic clock.
class SteadyClock : public Clock {
public:
    qint64 nowMs() const override;
};

// A clock that moves only when told to.
class ManualClock : public Clock {
public:
    qint64 nowMs() const override { return now_; }
    void advance(qint64 ms) { now_ += ms; }
    void set(qint64 ms) { now_ = ms; }

private:
    qint64 now_ = 1'000'000;
};

}  // namespace brenmoor::frame
