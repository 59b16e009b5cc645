#pragma once
// Frame times gathered by `--bench-frames`: the median, the 99th percentile
// and the frames per second over the whole run.

#include <iosfwd>
#include <vector>

class FrameTimes {
public:
    void reserve(std::size_t frames) { seconds_.reserve(frames); }
    void add(double seconds) { seconds_.push_back(seconds); }
    std::size_t count() const { return seconds_.size(); }
    // The time below which `fraction` of the frames took (0.5: the median);
    // nearest rank, so a figure is always one frame's real time.
    double percentile(double fraction) const;
    double framesPerSecond() const;
    // One line: "median 8.12 ms, p99 11.40 ms, 121.3 fps over 600 frames".
    void print(std::ostream& out) const;

private:
    std::vector<double> seconds_;
};
