#pragma once
// Makes the samples of clips built from a recipe on one worker thread, so the
// frame that first plays a long synthesised clip (the music) does not wait
// for it. A backend asks ready() when it is about to play a clip: a clip
// whose samples exist is ready at once; any other is queued (once) and is
// ready on a later call. The worker starts with the first clip queued.

#include "platform/audio/AudioClip.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

class ClipMaker {
public:
    ClipMaker() = default;
    // Finishes the clip in hand (a recipe cannot be cut short); the rest of
    // the queue is dropped.
    ~ClipMaker();
    ClipMaker(const ClipMaker&) = delete;
    ClipMaker& operator=(const ClipMaker&) = delete;

    bool ready(const std::shared_ptr<const AudioClip>& clip);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<const AudioClip>> queue_;
    std::shared_ptr<const AudioClip> making_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace engine
