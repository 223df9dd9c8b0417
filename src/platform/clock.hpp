#pragma once
// The seam for the current time, so that names made from it can be tested at a fixed instant.
#include <chrono>

namespace tvk310_exporter::platform {

class Clock {
  public:
    virtual ~Clock() = default;
    // The system time; the local date and time follow from it with the time zone.
    virtual std::chrono::system_clock::time_point now() = 0;
};

class SystemClock : public Clock {
  public:
    std::chrono::system_clock::time_point now() override {
        return std::chrono::system_clock::now();
    }
};

}  // namespace tvk310_exporter::platform
