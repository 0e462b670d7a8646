#include "ui/SettingsHistory.h"

#include <QElapsedTimer>

// One step: the record before and after it. The first redo, which QUndoStack runs when the step
// is pushed, does nothing: the form already shows the change.
class SettingsHistory::Step : public QUndoCommand {
public:
    // joins: the step may merge into the one before it.
    Step(SettingsHistory& owner, const SynthSettings& beforeStep, const SynthSettings& afterStep, Kind kind,
         int control, qint64 atMs, bool joinsPrevious)
        : history(owner),
          before(beforeStep),
          after(afterStep),
          lastMs(atMs),
          mergeId(MergeId(kind, control)),
          joins(joinsPrevious) {}

    int id() const override { return mergeId; }

    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const Step*>(other);
        if (!next->joins || next->lastMs - lastMs >= kMergeWindowMs)
            return false;
        after = next->after;
        lastMs = next->lastMs;
        return true;
    }

    void undo() override { history.Restored(before); }
    void redo() override {
        if (pushed)
            history.Restored(after);
        pushed = true;
    }

private:
    static int MergeId(Kind kind, int control) {
        if (kind == Kind::KeyStep)
            return 100 + control;
        if (kind == Kind::Typing)
            return 1;
        return -1;
    }

    SettingsHistory& history;
    SynthSettings before, after;
    qint64 lastMs;
    int mergeId;
    bool joins;
    bool pushed = false;
};

SettingsHistory::SettingsHistory(QObject* parent) : QObject(parent), current(NewDocumentSettings()) {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    clock = [timer] { return timer->elapsed(); };
    stack.setUndoLimit(kStepLimit);
    // The stack moves its index after a step's undo or redo has run: tell the states from there.
    connect(&stack, &QUndoStack::indexChanged, this, &SettingsHistory::StateChanged);
}

SettingsHistory::~SettingsHistory() {
    // The stack tells of its clearing as it goes: nobody is to hear it from a history in its end.
    disconnect(&stack, nullptr, this, nullptr);
}

void SettingsHistory::Reset(const SynthSettings& settings) {
    stack.clear();
    current = settings;
    mergeBlocked = true;
    emit StateChanged();
}

void SettingsHistory::Record(const SynthSettings& now, Kind kind, int control) {
    if (SameSettings(now, current))
        return;
    SynthSettings before = current;
    current = now;
    bool joins = !mergeBlocked;
    mergeBlocked = false;
    stack.push(new Step(*this, before, now, kind, control, clock(), joins));
    emit StateChanged();
}

void SettingsHistory::GoBack() {
    if (stack.canUndo())
        stack.undo();
}

void SettingsHistory::GoForward() {
    if (stack.canRedo())
        stack.redo();
}

void SettingsHistory::Restored(const SynthSettings& settings) {
    current = settings;
    mergeBlocked = true;
    emit Restore(settings);
}
