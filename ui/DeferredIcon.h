#pragma once

#include <QIcon>
#include <QProxyStyle>
#include <functional>

// An icon whose image is read only when it is first drawn or asked for its sizes. Reading an
// image file costs the window's start: an SVG loads Qt's SVG module, a PNG every image plugin.
QIcon DeferredIcon(std::function<QIcon()> read);

// The icon of one of the program's SVG files (":/icons/NAME.svg"), read when first drawn.
QIcon DeferredSvgIcon(const char* name);

// The style the application would have had, except that its own images are read when first
// drawn. The menu bar asks for its extension arrow as it is made, and the arrow shows only when
// the menus do not fit.
class DeferredIconStyle : public QProxyStyle {
    Q_OBJECT
public:
    // key: the name of the style to draw with.
    explicit DeferredIconStyle(const QString& key);
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
