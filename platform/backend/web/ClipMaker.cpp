// The browser's ClipMaker: one queued clip made per page task, between
// frames, so a frame never waits for a whole queue.

#include "platform/audio/ClipMaker.h"

#include "platform/backend/web/PageTasks.h"

#include <algorithm>

namespace engine {

ClipMaker::~ClipMaker() {
    stopping_ = true;
    PageTasks::forget(this);
}

bool ClipMaker::ready(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || clip->hasSamples()) return true;
    if (std::find(queue_.begin(), queue_.end(), clip) == queue_.end()) {
        queue_.push_back(clip);
        PageTasks::post(this, [this] { run(); });
    }
    return false;
}

void ClipMaker::run() {
    if (stopping_ || queue_.empty()) return;
    auto clip = std::move(queue_.front());
    queue_.pop_front();
    clip->samples(); // makes them, once for the clip's life
}

} // namespace engine
