#pragma once

#include <QString>
#include <string>

struct SynthSettings;
class WaveBuffer;

// What the sources of SoundSetPanel share (its list, its file, its export); for them alone.
namespace soundsetpanel {

// A text of the panel in the window's language.
QString Tr(const char* text);

// Renders a link's sound as the window would after opening it: the record opened as a document
// is (the length following the kana count), with the link's seed. The record too, for its word.
bool RenderLink(const std::string& link, SynthSettings& record, WaveBuffer& wave);

}  // namespace soundsetpanel
