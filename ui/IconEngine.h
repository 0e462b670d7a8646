#pragma once

#include <QIcon>
#include <QString>

// The icon of an SVG file, read once, when it is first drawn or measured, and drawn from that one
// reading at each size and in each mode asked for, each drawing kept. Qt's own SVG engine reads
// the file as the icon is made and again for every size and mode it draws: the window's first
// frame would read its fifteen images some fifty times. The pixels are those of Qt's engine: the
// image fitted to the size asked for, the other modes made by the style from the normal one.
QIcon SvgIcon(const QString& file);
