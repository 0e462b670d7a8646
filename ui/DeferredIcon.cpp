/*
 * Puts off loading an image behind an icon that already looks complete. The engine holds a
 * function that makes the real icon; the first request to paint, scale or measure runs it, and
 * later ones use the icon it left. DeferredIconStyle gives the two toolbar extension arrows such
 * an engine and passes other icons on to the proxied style. The program's SVG icons go through
 * SvgIcon instead.
 */
#include "ui/DeferredIcon.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <functional>
#include <memory>

#include "ui/IconEngine.h"

namespace {

class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> readIn)
        : shared(std::make_shared<Shared>(Shared{std::move(readIn), {}})) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // The scale is passed on because the overload without it chooses a device pixel ratio
        // itself.
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    // Not null before it is read: asking must not read it.
    bool isNull() override { return false; }
    // Copies share the one reading.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    struct Shared {
        std::function<QIcon()> read;
        QIcon icon;
    };
    const QIcon& Icon() {
        // An empty function marks the icon as read, so a null result is kept too and not tried
        // again. Clearing it also frees what the function captured.
        if (shared->read) {
            shared->icon = shared->read();
            shared->read = nullptr;
        }
        return shared->icon;
    }
    std::shared_ptr<Shared> shared;
};

QIcon DeferredIcon(std::function<QIcon()> read) {
    return QIcon(new DeferredIconEngine(std::move(read)));
}

}  // namespace

QIcon DeferredSvgIcon(const char* name) {
    return SvgIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}

DeferredIconStyle::DeferredIconStyle(const QString& key) : QProxyStyle(key) {}

QIcon DeferredIconStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                      const QWidget* widget) const {
    if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(which, option, widget);
    // The arrow points the other way in a right-to-left layout: keep the direction asked for.
    const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
    // The icon can outlive the style, the option and the widget. The style is therefore held by a
    // QPointer, which turns null when the style is destroyed, the direction is copied, and the
    // widget is not kept at all.
    return DeferredIcon([style = QPointer<QStyle>(baseStyle()), which, direction] {
        if (!style)
            return QIcon();
        QStyleOption asked;
        asked.direction = direction;
        return style->standardIcon(which, &asked);
    });
}
