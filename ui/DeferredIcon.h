#pragma once

#include <QIcon>
#include <QProxyStyle>

// Icons whose images are read only when first drawn or asked for their sizes. Reading an image
// file costs the window's start: an SVG is parsed, a PNG loads every image plugin.

// The icon of one of the program's SVG files (":/icons/NAME.svg"), read once, when first drawn
// (IconEngine.h).
QIcon DeferredSvgIcon(const char* name);

// The style the application would have had, except that the extension arrows of the menu bar
// and the toolbar are read when first drawn: the menu bar asks for its arrow as it is made, and
// the arrow shows only when the menus do not fit.
class DeferredIconStyle : public QProxyStyle {
    Q_OBJECT
public:
    // key: the name of the style to draw with.
    explicit DeferredIconStyle(const QString& key);
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
