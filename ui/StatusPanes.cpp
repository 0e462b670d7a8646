#include "StatusPanes.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTimerEvent>
#include <algorithm>

#include "WindowTexts.h"

StatusPanes::StatusPanes(QStatusBar* barIn, const QStringList& texts) : QObject(barIn), bar(barIn) {
    bar->setObjectName(QStringLiteral("statusBar"));
    messagePane = new QLabel(text::Tr(text::IdleMessage), bar);
    messagePane->setObjectName(QStringLiteral("messagePane"));
    messagePane->setTextFormat(Qt::PlainText);
    bar->addWidget(messagePane, 1);

    const struct {
        KeyLockState::Lock lock;
        const char* label;
        const char* name;
    } panes[] = {{KeyLockState::Lock::Kana, QT_TRANSLATE_NOOP("StatusPanes", "ｶﾅ"), "indicatorKana"},
                 {KeyLockState::Lock::Caps, "CAP", "indicatorCaps"},
                 {KeyLockState::Lock::Num, "NUM", "indicatorNum"},
                 {KeyLockState::Lock::Scroll, "SCRL", "indicatorScroll"}};
    for (const auto& p : panes) {
        auto* pane = new QLabel(bar);
        pane->setObjectName(QLatin1String(p.name));
        pane->setAlignment(Qt::AlignCenter);
        pane->setFrameShape(QFrame::StyledPanel);
        pane->setFrameShadow(QFrame::Sunken);
        bar->addPermanentWidget(pane);
        indicators.append({p.lock, pane, p.label});
    }
    SetTexts(texts);
    UpdateIndicators();
    indicatorTimer = startTimer(250);
}

void StatusPanes::SetTexts(const QStringList& texts) {
    int widest = 0;
    for (const QString& t : texts)
        widest = std::max(widest, messagePane->fontMetrics().horizontalAdvance(t));
    // The bar leaves 6 pixels before a prompt and 2 before the first indicator.
    messagePane->setMinimumWidth(widest + 8);
    for (const Indicator& i : indicators) {
        i.pane->setText(QCoreApplication::translate("StatusPanes", i.label));
        i.pane->setMinimumWidth(std::max(i.pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")),
                                         i.pane->fontMetrics().horizontalAdvance(i.pane->text())) +
                                12);
    }
}

void StatusPanes::SetMessage(const QString& message) {
    messagePane->setText(message);
}

QString StatusPanes::Message() const {
    return messagePane->text();
}

void StatusPanes::HoldRoom() {
    bar->setMinimumWidth(0);  // the room of the texts now shown, also after a change of language
    bar->setMinimumWidth(bar->minimumSizeHint().width());
}

void StatusPanes::UpdateIndicators() {
    // A lock that is off, or whose state the platform does not tell, is shown grayed.
    for (const Indicator& i : indicators)
        i.pane->setEnabled(keyLocks.Query(i.lock) == KeyLockState::State::On);
}

void StatusPanes::timerEvent(QTimerEvent* event) {
    if (event->timerId() == indicatorTimer) {
        UpdateIndicators();
        return;
    }
    QObject::timerEvent(event);
}
