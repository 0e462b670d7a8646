#include "UiServices.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString ShowFileDialog(QWidget* owner, const UiServices::FileDialog& d, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(owner, d.title, QString(), d.filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(d.defaultSuffix);
    if (!d.proposal.isEmpty())
        dialog.selectFile(d.proposal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

}  // namespace

UiServices::Answer UiServices::Message(QWidget* owner, const QString& caption, const QString& message,
                                       Buttons buttons, Icon icon) {
    QMessageBox box(icon == Icon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, caption, message,
                    QMessageBox::NoButton, owner);
    if (buttons == Buttons::Ok) {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return Answer::Ok;
    }
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The program speaks Japanese whatever the desktop's language.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("キャンセル"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

QString UiServices::SaveFileName(QWidget* owner, const FileDialog& dialog) {
    return ShowFileDialog(owner, dialog, QFileDialog::AcceptSave);
}

QString UiServices::OpenFileName(QWidget* owner, const FileDialog& dialog) {
    return ShowFileDialog(owner, dialog, QFileDialog::AcceptOpen);
}

bool UiServices::OpenUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}
