#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include "ui/KeyLockState.h"

class QLabel;
class QStatusBar;
class QToolButton;

// The status bar's panes: the message pane, then the key-lock indicators ｶﾅ, CAP, NUM and SCRL,
// read from the keyboard four times a second (grayed when off, blank when the window system
// does not tell). A prompt is written
// over the message pane and stops at the first indicator, so the pane keeps the room of the
// widest text the bar is to show, and the bar never lets the window be narrower than that.
// A button that offers a command may show beside the indicators for a while; it takes its room
// from the message pane's, so that the window keeps its width.
class StatusPanes : public QObject {
    Q_OBJECT
public:
    explicit StatusPanes(QStatusBar* bar);
    // texts: every prompt and message the bar may show, in the window's language, and the one
    // said beside the offer's button; sets the indicators' names and the room the message pane keeps.
    void SetTexts(const QStringList& texts, const QString& offerText);

    void SetMessage(const QString& message);
    QString Message() const;
    // The offer's button (hidden at first): its text and what it does are the frame's.
    QToolButton* OfferButton() const { return offer; }
    void ShowOffer(bool shown);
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
    QToolButton* offer;
    int messageRoom = 0;  // the message pane's least width without the offer
    QList<Indicator> indicators;
    KeyLockState keyLocks;
    int indicatorTimer = 0;
};
