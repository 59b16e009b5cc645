/*
 * Keeps each frame's seconds and derives the figures from them on request.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <ostream>

double FrameTimes::percentile(double fraction) const {
    if (seconds_.empty()) return 0;
    std::vector<double> sorted = seconds_;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    // Five frames at 0.5 give 2.5, rounded up to rank 3, index 2; the clamp keeps fraction 0 at
    // index 0.
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

double FrameTimes::framesPerSecond() const {
    const double total = std::accumulate(seconds_.begin(), seconds_.end(), 0.0);
    // A zero total covers an empty run too, avoiding a division by zero.
    return total > 0 ? static_cast<double>(seconds_.size()) / total : 0;
}

void FrameTimes::print(std::ostream& out) const {
    // Saved because runGame prints more numbers to the same stream afterwards.
    const auto flags = out.flags();
    const auto precision = out.precision();
    out.setf(std::ios::fixed);
    out.precision(2);
    out << "median " << percentile(0.5) * 1000 << " ms, p99 " << percentile(0.99) * 1000 << " ms, ";
    out.precision(1);
    out << framesPerSecond() << " fps over " << seconds_.size() << " frames";
    out.flags(flags);
    out.precision(precision);
}
