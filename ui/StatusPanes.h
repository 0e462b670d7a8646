#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include "KeyLockState.h"

class QLabel;
class QStatusBar;

// The status bar's panes: the message pane, then the key-lock indicators ｶﾅ, CAP, NUM and SCRL,
// read from the keyboard four times a second (grayed when off, blank when the window system
// does not tell). A prompt is written
// over the message pane and stops at the first indicator, so the pane keeps the room of the
// widest text the bar is to show, and the bar never lets the window be narrower than that.
class StatusPanes : public QObject {
    Q_OBJECT
public:
    explicit StatusPanes(QStatusBar* bar);
    // texts: every prompt and message the bar may show, in the window's language; sets the
    // indicators' names and the room the message pane keeps.
    void SetTexts(const QStringList& texts);

    void SetMessage(const QString& message);
    QString Message() const;
    // Once the bar has laid out its panes and its size grip (when the window is shown): the
    // window's least width follows the bar's set minimum, not its wish.
    void HoldRoom();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void UpdateIndicators();

    struct Indicator {
        KeyLockState::Lock lock;
        QLabel* pane;
        const char* label;
    };
    QStatusBar* bar;
    QLabel* messagePane;
    QList<Indicator> indicators;
    KeyLockState keyLocks;
    int indicatorTimer = 0;
};
