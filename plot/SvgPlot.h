#pragma once

#include <string>

class PlotModel;

// The picture of a model as a standalone SVG document of width x height pixels (viewBox set,
// labels as text). Elements that a reader may look for: the path "waveform", the paths
// "amplitude" and "pitch", one text of class "kana" per kana, ticks of class "time" and "pitch".
std::string PlotSvg(const PlotModel& model, int width, int height, const std::string& title);
