// pomuron-cli plot: the picture of a sound as an SVG file, drawn from the window's plot model.
#include <cstdint>
#include <optional>

#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/RenderOptions.h"
#include "cli/SoundOptions.h"
#include "document/RenderSettings.h"
#include "engine/RenderPipeline.h"
#include "platform/AtomicFile.h"
#include "platform/Cp932.h"
#include "plot/PlotModel.h"
#include "plot/SvgPlot.h"

namespace {

constexpr const char* kPrefix = "pomuron-cli plot: ";
constexpr int kDefaultWidth = 800, kDefaultHeight = 300;
constexpr int kMinSide = 64, kMaxSide = 10000;

// "800x300" as two whole numbers, each a side the picture may have, or nothing.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    // The first 'x' divides the text and everything after it counts as the height, so "800x300"
    // gives 800 and 300, while "800" has no 'x' and gives nothing.
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    std::optional<int> width = cli::ParseInt(text.substr(0, x));
    std::optional<int> height = cli::ParseInt(text.substr(x + 1));
    if (!width || !height)
        return std::nullopt;
    // Both limits are themselves allowed: 64x10000 passes, 63x300 does not.
    if (*width < kMinSide || *width > kMaxSide || *height < kMinSide || *height > kMaxSide)
        return std::nullopt;
    return std::make_pair(*width, *height);
}

}  // namespace

// Uses the same ParseSize as RunPlot, so a size accepted here is sure to parse again there.
Failure CheckPlotSize(const cli::Argument& argument, const cli::Given&) {
    if (!ParseSize(argument.value))
        return cli::Usage("--size needs WIDTHxHEIGHT in pixels, each from " + std::to_string(kMinSide) +
                          " to " + std::to_string(kMaxSide) + ", such as 800x300, not '" + argument.value +
                          "'");
    return {};
}

int RunPlot(const cli::Given& given, std::ostream& out, std::ostream& err) {
    SoundOptions sound(given);
    const cli::RenderOptions render(given);
    const std::optional<std::string> output = given.Text("-o");
    const std::optional<std::string> size = given.Text("--size");
    // The result is dereferenced untested, which relies on CheckPlotSize having accepted this text
    // before the command runs.
    const auto [width, height] = size ? *ParseSize(*size) : std::make_pair(kDefaultWidth, kDefaultHeight);
    if (!output || output->empty()) {
        err << kPrefix << "expected -o OUT.svg (see --help)\n";
        return 2;
    }

    CliSettings settings;
    if (Failure failure = sound.Build(settings))
        return cli::Report(err, kPrefix, failure);
    // Two seeds go in: the one given, which may be absent, and a ready number to fall back on.
    const RenderParams params =
        MakeRenderParams(settings.Settings(), settings.NoiseSeed(render.seed, render.NoiseSeed()));
    WaveBuffer wave;
    SoundCurves curves;
    std::string warning;
    // Passing curves makes the same render fill both the wave and the curves, so the picture's
    // parts belong to one sound.
    if (Failure failure = cli::RenderWithTrace(params, render.traceOn, wave, &curves, warning))
        return cli::Report(err, kPrefix, failure);
    if (!warning.empty())
        err << kPrefix << cli::ShowControlCharacters(warning) << "\n";

    const PlotModel model = MakePlotModel(wave, curves, params.text);
    // The text in params is CP932, so it is converted before it goes into the SVG.
    const std::string svg = PlotSvg(model, width, height, Cp932ToUtf8Lossy(params.text));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(svg.data());
    // Warnings have gone to err, so standard output holds nothing but the picture.
    if (*output == "-") {
        if (!cli::WriteBytes(out, bytes, svg.size())) {
            err << kPrefix << "cannot write the picture to standard output\n";
            return 1;
        }
        return 0;
    }
    // Success takes this way out too: Report turns the Failure, empty or not, into the exit code.
    return cli::Report(err, kPrefix, WriteFileAtomically(*output, bytes, svg.size()));
}
