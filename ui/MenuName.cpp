/*
 * Puts names from outside into menu items and limits tooltips to those items. ShowNameInMenu
 * leaves the whole name in a property of the item, and the filter that ShowNameTips installs on
 * the menu looks for that property.
 */
#include "ui/MenuName.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

namespace {

// The widest a name's label may be, in average characters of the menu's font.
constexpr int kMaxLabelChars = 80;
constexpr const char* kNameProperty = "pomuronShownName";

QString ControlCharactersShown(const QString& name) {
    QString shown;
    shown.reserve(name.size());
    for (QChar c : name) {
        const char16_t u = c.unicode();
        // Both control ranges and DEL are covered: a tab becomes \x09, 0x85 becomes \x85.
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            shown += QStringLiteral("\\x%1").arg(unsigned(u), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

class NameTipFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            auto* menu = static_cast<QMenu*>(watched);
            const QAction* item = menu->actionAt(static_cast<QHelpEvent*>(event)->pos());
            // A QAction without a tooltip of its own reports one made from its text, so the
            // property has to decide. Returning true keeps the menu from showing it.
            if (!item || !item->property(kNameProperty).isValid()) {
                QToolTip::hideText();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void ShowNameInMenu(QAction* item, const QString& name, const QString& prompt, const QString& prefix) {
    const QString whole = ControlCharactersShown(name);
    const QFontMetrics metrics(QApplication::font("QMenu"));
    QString label = metrics.elidedText(whole, Qt::ElideMiddle, kMaxLabelChars * metrics.averageCharWidth());
    // Compared before each '&' is doubled, or "a&b" would count as cut.
    const bool cut = label != whole;
    item->setText(prefix + label.replace(QLatin1Char('&'), QStringLiteral("&&")));
    item->setToolTip(whole);
    item->setStatusTip(cut ? prompt + QLatin1Char(' ') + whole : prompt);
    item->setProperty(kNameProperty, whole);
}

void ShowNameTips(QMenu* menu) {
    menu->setToolTipsVisible(true);
    menu->installEventFilter(new NameTipFilter(menu));
}
