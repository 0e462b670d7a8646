#pragma once

#include <QDialog>

// The About box: the application icon, the version line and a line about the program, closed
// with its OK button or the close box.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
