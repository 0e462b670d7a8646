/*
 * Turns each finished image into a plot and keeps the one with the highest job number.
 */
#include "ui/JobPlots.h"

#include "plot/PlotModel.h"

ImageHandler JobPlots::HandlerFor(const std::shared_ptr<JobPlots>& plots) {
    return [plots](const FinishedImage& image) { plots->Take(image); };
}

void JobPlots::Take(const FinishedImage& image) {
    // Built before the lock is taken, so that PlotOf never waits for the slow part.
    auto built = std::make_shared<const PlotModel>(MakePlotModel(image.wave, image.curves, image.cp932Text));
    std::lock_guard<std::mutex> guard(lock);
    // An older job may finish its picture after a newer one did.
    if (image.jobNumber > jobNumber) {
        jobNumber = image.jobNumber;
        plot = std::move(built);
    }
}

std::shared_ptr<const PlotModel> JobPlots::PlotOf(const PlaybackJob& job) const {
    std::lock_guard<std::mutex> guard(lock);
    // Once job 5's plot is kept, asking for job 4 gives null.
    return job.Number() == jobNumber ? plot : nullptr;
}
