#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "document/PlaybackJob.h"

class PlotModel;

// The window's pictures of the document's sounds: each job hands its whole image on from its own
// thread, where its plot model is built (the longest sound's takes a while), and the model of the
// newest job is kept until the window's thread asks for it.
//
// Shared between the job threads (Take) and the window's thread (PlotOf): both under lock, held
// only to swap a pointer.
class JobPlots {
public:
    // The handler to give the document; it holds the plots, so they last as long as any job.
    static ImageHandler HandlerFor(const std::shared_ptr<JobPlots>& plots);

    // On a job's thread: builds the image's plot and keeps it, unless a newer job's is kept.
    void Take(const FinishedImage& image);
    // The plot of this job's image; null until the job has handed it on, and for a job without one.
    std::shared_ptr<const PlotModel> PlotOf(const PlaybackJob& job) const;

private:
    mutable std::mutex lock;
    std::uint64_t jobNumber = 0;
    std::shared_ptr<const PlotModel> plot;
};
