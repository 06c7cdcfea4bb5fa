#pragma once
// Time for the whole program. Everything that needs the time asks a Clock; nothing reads the
// system clock directly. The real clock follows a steady clock; the virtual clock only moves when
// it is told to (tests and the headless automation mode).
#include <cstdint>

namespace plat {

class Clock {
public:
    virtual ~Clock() = default;
    // Microseconds since the clock was made. Never goes backwards.
    virtual std::int64_t nowUs() const = 0;
    double nowMs() const { return static_cast<double>(nowUs()) / 1000.0; }
    // True for a clock that only moves when advanced (the loop then never waits).
    virtual bool isVirtual() const = 0;
};

class RealClock final : public Clock {
public:
    RealClock();
    std::int64_t nowUs() const override;
    bool isVirtual() const override { return false; }

private:
    std::int64_t startNs_;
};

class VirtualClock final : public Clock {
public:
    std::int64_t nowUs() const override { return nowUs_; }
    bool isVirtual() const override { return true; }
    // Moves the clock forward; a target in the past is ignored.
    void setUs(std::int64_t us) {
        if (us > nowUs_) nowUs_ = us;
    }
    void advanceUs(std::int64_t us) { setUs(nowUs_ + us); }
    void advanceMs(double ms) { advanceUs(static_cast<std::int64_t>(ms * 1000.0)); }

private:
    std::int64_t nowUs_ = 0;
};

} // namespace plat
