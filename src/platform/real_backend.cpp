#include "platform/real_backend.h"

#include <unistd.h>

#include <ctime>
#include <fstream>

namespace hj {
namespace {

double LocalTimeOfDay() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    tm local;
    localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

// The monotonic clock at the kernel's tick resolution: a few nanoseconds to
// read. Where the system has no such clock (the web page's), the fine one.
double CoarseSeconds() {
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0) clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

}  // namespace

RealBackend::RealBackend()
    : start_(std::chrono::steady_clock::now()),
      coarseStart_(CoarseSeconds()),
      timeOfDayAtZero_(LocalTimeOfDay()) {}

double RealBackend::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double RealBackend::CoarseNow() {
    return CoarseSeconds() - coarseStart_;
}

std::size_t RealBackend::ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace hj
