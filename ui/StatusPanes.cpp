#include "ui/StatusPanes.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>
#include <QTimerEvent>
#include <QToolButton>
#include <algorithm>

#include "ui/WindowTexts.h"

namespace {

// A text's length in character cells: two for a wide (East Asian) character, one for any other.
int Cells(const QString& text) {
    int cells = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) ||
                          (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) ||
                          (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
                          (u >= 0xFFE0 && u <= 0xFFE6);
        cells += wide ? 2 : 1;
    }
    return cells;
}

}  // namespace

StatusPanes::StatusPanes(QStatusBar* barIn) : QObject(barIn), bar(barIn) {
    bar->setObjectName(QStringLiteral("statusBar"));
    messagePane = new QLabel(text::Tr(text::IdleMessage), bar);
    messagePane->setObjectName(QStringLiteral("messagePane"));
    messagePane->setTextFormat(Qt::PlainText);
    bar->addWidget(messagePane, 1);
    offer = new QToolButton(bar);
    offer->setObjectName(QStringLiteral("offerButton"));
    offer->setFocusPolicy(Qt::NoFocus);  // a click leaves the focus in the text box
    offer->hide();
    bar->addPermanentWidget(offer);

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
    UpdateIndicators();
    indicatorTimer = startTimer(250);
}

void StatusPanes::SetTexts(const QStringList& texts, const QString& offerText) {
    // Measuring a text loads every glyph it uses, and the prompts hold well over a hundred
    // different kanji and kana: the window would wait for them as it starts. Only a text of at
    // least two thirds of the longest's cells can be the widest, so only those are measured.
    int longest = 0;
    for (const QString& t : texts)
        longest = std::max(longest, Cells(t));
    int widest = 0;
    for (const QString& t : texts) {
        if (3 * Cells(t) >= 2 * longest)
            widest = std::max(widest, messagePane->fontMetrics().horizontalAdvance(t));
    }
    // The offer's text has the room that its button leaves, the bar's spacing after it.
    widest = std::max(
        widest, messagePane->fontMetrics().horizontalAdvance(offerText) + offer->sizeHint().width() + 6);
    // The bar leaves 6 pixels before a prompt and 2 before the first indicator.
    messageRoom = widest + 8;
    messagePane->setMinimumWidth(messageRoom);
    if (!offer->isHidden()) {
        offer->hide();
        ShowOffer(true);
    }
    for (const Indicator& i : indicators) {
        const QString label = QCoreApplication::translate("StatusPanes", i.label);
        i.pane->setMinimumWidth(std::max(i.pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")),
                                         i.pane->fontMetrics().horizontalAdvance(label)) +
                                12);
    }
    UpdateIndicators();
}

void StatusPanes::SetMessage(const QString& message) {
    messagePane->setText(message);
}

QString StatusPanes::Message() const {
    return messagePane->text();
}

void StatusPanes::ShowOffer(bool shown) {
    if (offer->isHidden() != shown)
        return;
    messagePane->setMinimumWidth(messageRoom);
    const int without = bar->minimumSizeHint().width();
    offer->setVisible(shown);
    if (!shown)
        return;
    // What the bar would grow by, measured with the bar's own spacing.
    bar->layout()->invalidate();
    const int grown = bar->minimumSizeHint().width() - without;
    messagePane->setMinimumWidth(std::max(0, messageRoom - grown));
}

void StatusPanes::HoldRoom() {
    bar->setMinimumWidth(0);  // the room of the texts now shown, also after a change of language
    bar->setMinimumWidth(bar->minimumSizeHint().width());
}

void StatusPanes::UpdateIndicators() {
    // A lock that is off is shown grayed. One whose state the window system does not tell stays
    // blank: grayed, it would say "off" where the lock may well be on.
    for (const Indicator& i : indicators) {
        const KeyLockState::State state = keyLocks.Query(i.lock);
        i.pane->setText(state == KeyLockState::State::Unknown
                            ? QString()
                            : QCoreApplication::translate("StatusPanes", i.label));
        i.pane->setEnabled(state == KeyLockState::State::On);
    }
}

void StatusPanes::timerEvent(QTimerEvent* event) {
    if (event->timerId() == indicatorTimer) {
        UpdateIndicators();
        return;
    }
    QObject::timerEvent(event);
}
