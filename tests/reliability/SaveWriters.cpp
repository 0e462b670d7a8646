/*
 * Gives each way of saving one common shape, a lambda that takes a path, returns whether the write
 * succeeded and leaves a message in reason. Two entries call the document and the atomic file
 * writer directly, the other two go through RunTool. The document entry also checks, on failure,
 * that the document itself was left as it was.
 */
#include "reliability/SaveWriters.h"

#include <gtest/gtest.h>

#include <sstream>

#include "document/CPomuronDoc.h"
#include "document/RenderSettings.h"
#include "platform/AtomicFile.h"
#include "reliability/HostileDocuments.h"
#include "support/CliRun.h"

namespace {

class DocumentUnderTest : public CPomuronDoc {
public:
    DocumentUnderTest() { SetText("\x82\xdb\x82\xf1"); }  // ぽん, so the document is modified
};

bool ToolWrites(const std::vector<std::string>& args, std::string& reason) {
    // Exit code 0 alone counts as success; run.err is handed back in both cases.
    CliRun run = RunTool(args);
    reason = run.err;
    return run.code == 0;
}

// Half a second at 11025 Hz, 8-bit: small enough for the 16 KiB file system once it has room.
const WaveBuffer& Sound() {
    static WaveBuffer wave;
    // Image() is null until the first call has rendered, so later calls reuse that one buffer and
    // its bytes.
    if (!wave.Image()) {
        SynthSettings s = hostile::BaseDocument();
        s.bitsIndex = 0;
        s.rateIndex = 0;
        RenderSound(MakeRenderParams(s, 1), wave);
    }
    return wave;
}

}  // namespace

std::vector<SaveWriter> SaveWriters() {
    return {
        {"DocumentSave", "pmr",
         [](const std::string& path, std::string& reason) {
             DocumentUnderTest doc;
             // A name different from the path being saved to, so that a failed save which took
             // over the new path would show.
             doc.SetPathName("/elsewhere/previous.pmr");
             Failure failure;
             bool ok = doc.OnSaveDocument(path, failure);
             reason = Describe(failure);
             // Nothing the user made is lost: still modified, still under its own name.
             EXPECT_TRUE(ok || doc.IsModified());
             EXPECT_TRUE(ok || doc.GetPathName() == "/elsewhere/previous.pmr");
             return ok;
         }},
        {"WaveExport", "wav",
         [](const std::string& path, std::string& reason) {
             Failure failure =
                 WriteFileAtomically(path, Sound().Image(), static_cast<std::size_t>(Sound().ImageSize()));
             reason = Describe(failure);
             return !failure;
         }},
        {"ToolDoc", "pmr",
         [](const std::string& path, std::string& reason) {
             return ToolWrites({"doc", "ぽん", "-o", path}, reason);
         }},
        {"ToolRender", "wav",
         [](const std::string& path, std::string& reason) {
             return ToolWrites(
                 {"render", "ぽん", "--bits", "8", "--rate", "11025", "--seed", "1", "-o", path}, reason);
         }},
    };
}
