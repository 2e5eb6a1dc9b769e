// The queue a surface shape UI fills with draw requests; the viewport draws them in the order they were added.
#pragma once

#include <maya/MDrawRequest.h>

#include <deque>

class OPENMAYA_EXPORT MDrawRequestQueue
{
public:
    bool isEmpty() const { return requests_.empty(); }
    void add(MDrawRequest& request) { requests_.push_back(request); }
    /// Takes the oldest request off the queue; a default request when the queue is empty.
    MDrawRequest remove();

    /// Host side: the number of requests queued.
    unsigned int length() const { return unsigned(requests_.size()); }

private:
    std::deque<MDrawRequest> requests_;
};
