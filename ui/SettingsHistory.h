#pragma once

#include <QObject>
#include <QUndoStack>
#include <functional>

#include "document/SynthSettings.h"

// The steps of a sound's settings, to go back and forward through (前の設定に戻る, 次の設定に進む).
// Every committed change of the sound is one step that holds the whole record; steps that follow
// each other within a second merge when they are arrow-key moves of the same slider or typing in
// the text box. Built on QUndoStack. Going back or forward emits Restore with the record that the
// form must show; the history does not touch the document itself.
//
// This is not the text box's own undo (元に戻す), which stays the line edit's.
class SettingsHistory : public QObject {
    Q_OBJECT
public:
    // What made a step. Only KeyStep (per slider) and Typing merge with the step before them.
    // Conversion: the text's romaji made kana at once.
    enum class Kind { SliderReleased, KeyStep, ListChoice, Typing, Suggestion, Variation, Conversion, Link };
    static constexpr qint64 kMergeWindowMs = 1000;
    static constexpr int kStepLimit = 500;

    // The clock, in milliseconds; tests give one of their own.
    using Clock = std::function<qint64()>;
    explicit SettingsHistory(QObject* parent = nullptr);
    ~SettingsHistory() override;

    void SetClock(Clock clockMs) { clock = std::move(clockMs); }

    // A fresh history whose only state is current (New, Open).
    void Reset(const SynthSettings& current);
    // The record after a committed change. Nothing happens when it equals the current state.
    // control tells the sliders apart for merging.
    void Record(const SynthSettings& now, Kind kind, int control = 0);

    bool CanGoBack() const { return stack.canUndo(); }
    bool CanGoForward() const { return stack.canRedo(); }
    void GoBack();
    void GoForward();

    // The record that the latest step (or the reset) left, as the form shows it.
    const SynthSettings& Current() const { return current; }
    // Steps recorded since the reset, and how many of them are in effect.
    int StepCount() const { return stack.count(); }
    int StepIndex() const { return stack.index(); }

signals:
    void Restore(const SynthSettings& settings);
    // CanGoBack or CanGoForward may have changed.
    void StateChanged();

private:
    class Step;

    void Restored(const SynthSettings& settings);

    Clock clock;
    QUndoStack stack;
    SynthSettings current;
    // A restore ends merging: the next change is a step of its own, even within the second.
    bool mergeBlocked = true;
};
