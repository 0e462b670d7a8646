/*
 * Asks the user through modal dialogs and turns each result into a plain value, with a cancel told
 * as Answer::Cancel, an empty string, 0 or false. Both file-name functions run the same chooser
 * and differ only in its mode. MaybeSave asks through the virtual Message, so a subclass that
 * answers Message answers it too. OpenUrl alone reports through a callback, which may come later
 * from the event loop.
 */
#include "ui/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>
#include <utility>

#include "ui/UrlOpener.h"
#include "ui/WindowTexts.h"

namespace {

// The chooser's detail columns are sized for English words and dates: widen each (never narrow
// it) to its heading and to what the folder shown holds, once the folder has been read.
void WidenColumnsToContents(QFileDialog& dialog) {
    // Found by the object name that Qt's own chooser gives its detail view. When the view or the
    // model is missing, the columns stay as they are.
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!tree || !model)
        return;
    auto widen = [tree] {
        QHeaderView* header = tree->header();
        for (int column = 1; column < header->count(); ++column) {
            // resizeColumnToContents may also shrink: a column 100 wide whose contents need 70 is
            // put back to 100, and one that needs 130 stays at 130.
            int before = header->sectionSize(column);
            tree->resizeColumnToContents(column);
            if (header->sectionSize(column) < before)
                header->resizeSection(column, before);
        }
    };
    QObject::connect(model, &QFileSystemModel::directoryLoaded, tree, widen, Qt::QueuedConnection);
    widen();
}

QString ShowFileDialog(QWidget* owner, const UiServices::FileDialog& d, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(owner);
    // Qt's own chooser, which speaks the program's language whatever the desktop's. Set first:
    // the properties below go to whichever chooser this picks.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(d.title);
    dialog.setNameFilters(d.filters);
    dialog.setAcceptMode(mode);
    // Saving may name a file that does not exist yet; opening must pick one that does.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(d.defaultSuffix);
    if (!d.proposal.isEmpty())
        dialog.selectFile(d.proposal);
    WidenColumnsToContents(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

}  // namespace

// After Yes the result is that of save, so a save that returns false stops the caller just as
// Cancel does.
bool UiServices::MaybeSave(QWidget* owner, const QString& name, const std::function<bool()>& save) {
    switch (Message(owner, text::Tr(text::AppTitle), text::Tr(text::SaveChanges).arg(name),
                    Buttons::YesNoCancel, Icon::Warning)) {
        case Answer::Yes:
            return save();
        case Answer::No:
            return true;
        default:
            return false;
    }
}

UiServices::Answer UiServices::Message(QWidget* owner, const QString& caption, const QString& message,
                                       Buttons buttons, Icon icon) {
    QMessageBox box(icon == Icon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, caption, message,
                    QMessageBox::NoButton, owner);
    if (buttons == Buttons::Ok) {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return Answer::Ok;
    }
    // The buttons must be added before their texts are set, as button() gives null for one the box
    // does not have.
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The buttons in the window's language, whatever the desktop's.
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("UiServices", "はい(&Y)"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("UiServices", "いいえ(&N)"));
    box.button(QMessageBox::Cancel)->setText(QCoreApplication::translate("UiServices", "キャンセル(&C)"));
    box.setDefaultButton(QMessageBox::Yes);
    // Escape and closing the box count as Cancel, which the default branch below returns.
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

void UiServices::OpenUrl(const QUrl& url, QObject* context, std::function<void(bool)> done) {
    // xdg-open's exit status tells whether a program took the file; without it, Qt looks for a
    // browser of its own and can tell only whether one started.
    QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        // Here done runs before OpenUrl returns, so the caller must be ready for the answer at
        // once.
        done(QDesktopServices::openUrl(url));
        return;
    }
    auto* opener = new UrlOpener(xdgOpen, context);
    // The opener is a child of context, which is also the connection's receiver: destroying
    // context ends both, and done is not called after that.
    QObject::connect(opener, &UrlOpener::Finished, context, [opener, done = std::move(done)](bool opened) {
        // Not a plain delete: the opener is still emitting Finished while this runs.
        opener->deleteLater();
        done(opened);
    });
    opener->Open(url);
}

int UiServices::AskCount(QWidget* owner, const QString& caption, const QString& label, int value, int low,
                         int high) {
    bool ok = false;
    const int count = QInputDialog::getInt(owner, caption, label, value, low, high, 1, &ok);
    // 0 tells a cancel apart from a choice only as long as low is above 0.
    return ok ? count : 0;
}

QString UiServices::AskText(QWidget* owner, const QString& caption, const QString& label) {
    bool ok = false;
    const QString text = QInputDialog::getText(owner, caption, label, QLineEdit::Normal, QString(), &ok);
    // An empty line accepted with OK reads the same as a cancel.
    return ok ? text : QString();
}

// Fills the dialog from choice and writes back only after OK, so a cancel leaves choice untouched.
bool UiServices::AskExport(QWidget* owner, const QString& caption, ExportChoice& choice) {
    // lupdate cannot see a source text passed through this lambda, so each call marks its literal
    // with QT_TRANSLATE_NOOP.
    auto text = [](const char* source) { return QCoreApplication::translate("UiServices", source); };
    QDialog dialog(owner);
    dialog.setWindowTitle(caption);
    auto* form = new QFormLayout;
    auto* folder = new QLineEdit(choice.folder);
    auto* browse = new QPushButton(text(QT_TRANSLATE_NOOP("UiServices", "参照(&B)...")));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder, 1);
    folderRow->addWidget(browse);
    form->addRow(text(QT_TRANSLATE_NOOP("UiServices", "書き出す先のﾌｫﾙﾀﾞ(&F):")), folderRow);
    auto* format = new QComboBox;
    // The formats' own names, the same in every language; in the order of ExportChoice::Format.
    format->addItems(
        {QStringLiteral("WAV (.wav)"), QStringLiteral("FLAC (.flac)"), QStringLiteral("Ogg Vorbis (.ogg)")});
    format->setCurrentIndex(int(choice.format));
    form->addRow(text(QT_TRANSLATE_NOOP("UiServices", "形式(&M):")), format);
    auto* level = new QCheckBox(text(QT_TRANSLATE_NOOP("UiServices", "ラウドネスをそろえる(&L)")));
    level->setChecked(choice.level);
    auto* target = new QDoubleSpinBox;
    // The range comes before the value: a spin box starts with a least value of 0, and -16 set
    // first would be held to 0. A target outside the range moves to its nearer end, -70 to -60.
    target->setRange(-60, -1);
    target->setDecimals(1);
    target->setSuffix(QStringLiteral(" LUFS"));
    target->setValue(choice.targetLufs);
    // The toggled connection below tells only of changes, so the first state is set here.
    target->setEnabled(choice.level);
    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(level);
    levelRow->addWidget(target, 1);
    form->addRow(levelRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(text(QT_TRANSLATE_NOOP("UiServices", "書き出す")));
    buttons->button(QDialogButtonBox::Cancel)
        ->setText(text(QT_TRANSLATE_NOOP("UiServices", "キャンセル(&C)")));
    // The layout gives the dialog the widgets placed in it as children, so they are destroyed with
    // the dialog on the stack.
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    auto chosen = [folder, buttons] {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!folder->text().trimmed().isEmpty());
    };
    // textChanged does not fire for the text the line edit was built with, so the first check is
    // made by hand. A folder of nothing but spaces counts as empty.
    chosen();
    QObject::connect(folder, &QLineEdit::textChanged, &dialog, chosen);
    QObject::connect(level, &QCheckBox::toggled, target, &QWidget::setEnabled);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The chooser starts in the folder typed so far. Its choice goes in through setText, whose
    // textChanged runs the check on OK again.
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&dialog, folder, text] {
        QFileDialog chooser(&dialog, text(QT_TRANSLATE_NOOP("UiServices", "書き出す先のﾌｫﾙﾀﾞ")),
                            folder->text());
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        chooser.setFileMode(QFileDialog::Directory);
        chooser.setOption(QFileDialog::ShowDirsOnly);
        if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty())
            folder->setText(chooser.selectedFiles().constFirst());
    });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice.folder = folder->text().trimmed();
    // The reverse of setCurrentIndex above: index 2 gives Vorbis. A new format needs the same
    // place in the enum and in the list.
    choice.format = ExportChoice::Format(format->currentIndex());
    choice.level = level->isChecked();
    choice.targetLufs = target->value();
    return true;
}
