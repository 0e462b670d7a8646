#pragma once

#include <QObject>
#include <cstdint>

#include "kana/WordGenerator.h"
#include "ui/SettingsHistory.h"

class CPomuronDoc;
class CPomuronView;
class DocumentFlow;

// Exploring sounds: back and forward through the settings history (前の設定に戻る, 次の設定に進む),
// a suggested word with settings of its own (おまかせ) and a small variation of the current sound
// (ゆらす), which waits for a text that decodes. Each committed change that the form reports is a step of the
// history; New and Open start a fresh one. A step back or forward, a suggestion and a variation put the whole
// record into the document, mark it modified and show it in the form, which renders it (and plays it when
// play-immediately is on).
class SoundExplorer : public QObject {
    Q_OBJECT
public:
    SoundExplorer(CPomuronDoc& doc, CPomuronView& view, DocumentFlow& flow, QObject* parent = nullptr);

    // Not while the WAVE export waits for its sound: the document must stay as it is.
    bool CanGoBack() const { return CanExplore() && history.CanGoBack(); }
    bool CanGoForward() const { return CanExplore() && history.CanGoForward(); }
    bool CanExplore() const;
    // A variation needs a sound to vary: a text that decodes. A suggestion brings its own text.
    bool CanVary() const;

    void GoBack();
    void GoForward();
    void Suggest();
    void Vary();

    SettingsHistory& History() { return history; }

signals:
    // Whether back, forward, the suggestions and the variations can be used may have changed.
    void StatesChanged();

private:
    void Apply(const SynthSettings& settings);

    CPomuronDoc& doc;
    CPomuronView& view;
    SettingsHistory history;
    WordGenerator generator;
};
