#pragma once

#include <QString>

class QAction;
class QMenu;

// A menu item that shows a name taken from outside: a file's path, a folder's name, a document's
// text. Its label shows each control character as \xNN (a tab would split the label, a line
// break or an escape hide it), doubles each '&' (which would mark a mnemonic) and cuts a name
// wider than 80 average characters in its middle, so that the menu keeps a width a screen can show. The
// whole name (its control characters shown) is the item's tooltip, and follows prompt in its
// status prompt where the label is cut. prefix goes before the label as it is (a mnemonic of the
// program's own, "&1 ").
void ShowNameInMenu(QAction* item, const QString& name, const QString& prompt, const QString& prefix = {});

// Lets menu show, of its items' tooltips, those of the items that show a name: the commands'
// tooltips are for the toolbar.
void ShowNameTips(QMenu* menu);
