/*
 * Keeps the settings history in step with the document and puts whole records back into it.
 * Signals from the form and the document flow lead to Record or Reset, both given the settings as
 * the document holds them. Going back or forward takes the other direction: the history emits
 * Restore, and Apply carries the record into document and form. Suggest and Vary call Apply first
 * and then record the result themselves.
 */
#include "ui/SoundExplorer.h"

#include <QRandomGenerator>

#include "document/CPomuronDoc.h"
#include "document/SoundIdeas.h"
#include "ui/CPomuronView.h"
#include "ui/DocumentFlow.h"
#include "ui/SoundCommands.h"

SoundExplorer::SoundExplorer(CPomuronDoc& docIn, CPomuronView& viewIn, DocumentFlow& flow, QObject* parent)
    : QObject(parent), doc(docIn), view(viewIn), generator(QRandomGenerator::global()->generate()) {
    connect(&view, &CPomuronView::SettingsCommitted, this, [this](SettingsHistory::Kind kind, int control) {
        history.Record(doc.Settings(), kind, control);
    });
    // Connected after the frame's own handler, which shows the new document in the form first.
    connect(&flow, &DocumentFlow::DocumentReplaced, this, [this] { history.Reset(doc.Settings()); });
    // A link opened is one step, which going back undoes.
    connect(&flow, &DocumentFlow::LinkOpened, this,
            [this] { history.Record(doc.Settings(), SettingsHistory::Kind::Link); });
    connect(&history, &SettingsHistory::Restore, this, &SoundExplorer::Apply);
    connect(&history, &SettingsHistory::StateChanged, this, &SoundExplorer::StatesChanged);
    connect(&view, &CPomuronView::ExportingChanged, this, &SoundExplorer::StatesChanged);
    // Gives the history the document's present settings as its start, so the first step has a
    // state to return to.
    history.Reset(doc.Settings());
}

bool SoundExplorer::CanExplore() const {
    return !view.Sound().IsExporting();
}

bool SoundExplorer::CanVary() const {
    return CanExplore() && doc.IsTextValid();
}

void SoundExplorer::GoBack() {
    if (CanGoBack())
        history.GoBack();
}

void SoundExplorer::GoForward() {
    if (CanGoForward())
        history.GoForward();
}

void SoundExplorer::Suggest() {
    if (!CanExplore())
        return;
    Apply(SuggestSound(generator));
    // Recorded from the document after Apply, so the step holds what the document kept of the
    // suggestion.
    history.Record(doc.Settings(), SettingsHistory::Kind::Suggestion);
}

void SoundExplorer::Vary() {
    if (!CanVary())
        return;
    Apply(VarySound(doc.Settings(), generator));
    history.Record(doc.Settings(), SettingsHistory::Kind::Variation);
}

// Records nothing itself, since it also answers Restore, which is emitted from inside the undo
// stack's own undo or redo. The form is shown last because it reads the document.
void SoundExplorer::Apply(const SynthSettings& settings) {
    doc.OpenRecord(settings);
    doc.SetModifiedFlag();
    view.ShowDocument();
}
