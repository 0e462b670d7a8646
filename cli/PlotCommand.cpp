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

void PrintUsage(std::ostream& out) {
    out << "Usage: pomuron-cli plot (TEXT | --doc FILE.pmr) [OPTIONS] -o OUT.svg\n"
           "Draws the sound of TEXT as an SVG picture: the waveform, the amplitude and pitch curves\n"
           "that made it, the kana where each begins, and the time in seconds.\n"
           "\n"
        << SoundOptions::ArgumentHelp() << "Options:\n"
        << SoundOptions::Help()
        << "  --seed N            seed of the noise, 0 to 4294967295 (default: the current time in "
           "seconds)\n"
           "  --size WxH          the picture's size in pixels (default 800x300)\n"
           "  --trace             write the trace lines of the render to standard error\n"
           "  -o OUT.svg          the file to write; - writes the SVG to standard output\n"
           "  --help              show this help\n";
}

// "800x300" as two whole numbers, or nothing.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    std::optional<int> width = cli::ParseInt(text.substr(0, x));
    std::optional<int> height = cli::ParseInt(text.substr(x + 1));
    if (!width || !height)
        return std::nullopt;
    return std::make_pair(*width, *height);
}

}  // namespace

int RunPlot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SoundOptions sound;
    cli::RenderOptions render;
    std::optional<std::string> output;
    int width = kDefaultWidth, height = kDefaultHeight;
    for (cli::ArgList list(args); !list.Done(); list.Next()) {
        const std::string& arg = list.Current();
        if (list.IsHelp()) {
            if (Failure failure = list.RefuseAttachedValue())
                return cli::Report(err, kPrefix, failure);
            PrintUsage(out);
            return 0;
        }
        if (list.IsOption() && (arg == "-o" || arg == "--size")) {
            std::string value;
            if (Failure failure = list.Value(value))
                return cli::Report(err, kPrefix, failure);
            if (arg == "-o") {
                output = value;
            } else {
                auto size = ParseSize(value);
                if (!size || size->first < kMinSide || size->first > kMaxSide || size->second < kMinSide ||
                    size->second > kMaxSide) {
                    err << kPrefix << "--size needs WIDTHxHEIGHT in pixels, each from " << kMinSide << " to "
                        << kMaxSide << ", such as 800x300, not '" << cli::ShowControlCharacters(value)
                        << "'\n";
                    return 2;
                }
                width = size->first;
                height = size->second;
            }
            continue;
        }
        if (Failure failure = cli::TakeArgument(list, render, sound))
            return cli::Report(err, kPrefix, failure);
    }
    if (!output || output->empty()) {
        err << kPrefix << "expected -o OUT.svg (see --help)\n";
        return 2;
    }

    CliSettings settings;
    if (Failure failure = sound.Build(settings))
        return cli::Report(err, kPrefix, failure);
    const RenderParams params =
        MakeRenderParams(settings.Settings(), settings.NoiseSeed(render.seed, render.NoiseSeed()));
    WaveBuffer wave;
    SoundCurves curves;
    std::string warning;
    if (Failure failure = cli::RenderWithTrace(params, render.traceOn, wave, &curves, warning))
        return cli::Report(err, kPrefix, failure);
    if (!warning.empty())
        err << kPrefix << cli::ShowControlCharacters(warning) << "\n";

    const PlotModel model = MakePlotModel(wave, curves, params.text);
    const std::string svg = PlotSvg(model, width, height, Cp932ToUtf8Lossy(params.text));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(svg.data());
    if (*output == "-") {
        if (!cli::WriteBytes(out, bytes, svg.size())) {
            err << kPrefix << "cannot write the picture to standard output\n";
            return 1;
        }
        return 0;
    }
    return cli::Report(err, kPrefix, WriteFileAtomically(*output, bytes, svg.size()));
}
