/*
 * Builds a small modal-style box of an icon, three lines of text and an OK button, all set up in
 * the constructor; the dialog owns every widget as its parent.
 */
#include "ui/CAboutDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "ui/DeferredIcon.h"
#include "ui/WindowTexts.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(text::Tr(text::AboutCaption));
    // Clears just the title bar's "?" button and keeps the other flags.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* icon = new QLabel(this);
    int side = style()->pixelMetric(QStyle::PM_LargeIconSize);
    icon->setPixmap(DeferredSvgIcon("pomuron").pixmap(side, side));
    icon->setObjectName(QStringLiteral("aboutIcon"));

    auto* version = new QLabel(text::Tr(text::AboutVersion), this);
    // QLabel guesses the format by default, so a text resembling HTML would be rendered as markup.
    version->setTextFormat(Qt::PlainText);
    version->setObjectName(QStringLiteral("aboutVersion"));
    auto* second = new QLabel(text::Tr(text::AboutSecondLine), this);
    second->setTextFormat(Qt::PlainText);
    second->setObjectName(QStringLiteral("aboutSecondLine"));
    auto* copyright = new QLabel(QString::fromUtf8(text::AboutCopyright), this);
    copyright->setTextFormat(Qt::PlainText);
    copyright->setObjectName(QStringLiteral("aboutCopyright"));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    // The icon spans rows 0 and 1; the lower texts span columns 1 and 2, running on beneath OK.
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(version, 0, 1);
    grid->addWidget(ok, 0, 2, Qt::AlignTop);
    grid->addWidget(second, 1, 1, 1, 2);
    grid->addWidget(copyright, 2, 1, 1, 2);
    grid->setHorizontalSpacing(12);
    // The dialog stays at its size hint, so longer texts widen it and the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}
