// The set's list: what it shows of each line and the measures of its sounds, and the edits and
// keys that change the set through its history. Its file is in SoundSetPanelFile.cpp, the export
// of all its sounds in SoundSetPanelExport.cpp.
#include "ui/SoundSetPanel.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QUndoCommand>
#include <algorithm>
#include <cmath>

#include "document/LinkText.h"
#include "document/RenderRules.h"
#include "document/SettingsModel.h"
#include "document/SoundFile.h"
#include "engine/WaveBuffer.h"
#include "platform/Cp932.h"
#include "platform/SoundLevel.h"
#include "platform/SoundOutput.h"
#include "ui/SoundSetPanelShared.h"
#include "ui/UiServices.h"
#include "ui/WindowTexts.h"

namespace soundsetpanel {

// The context string here must stay the same as the one in the QT_TRANSLATE_NOOP marks of all the
// panel's sources. A text marked under one context and looked up under another finds no
// translation and comes back as written.
QString Tr(const char* text) {
    return QCoreApplication::translate("SoundSetPanel", text);
}

// RecordOfLink and this function report in opposite senses: a true result there means the link
// could not be read, while true here means a complete wave. On success the record holds the
// settings after OpenRecord has adjusted them, not those decoded from the link, so a caller that
// needs the link's own values must take them before this call.
bool RenderLink(const std::string& link, SynthSettings& record, WaveBuffer& wave) {
    std::uint32_t seed = 0;
    if (RecordOfLink(link, record, seed))
        return false;
    SettingsModel opened;
    opened.OpenRecord(record);
    record = opened.Settings();
    return RenderSound(MakeRenderParams(record, seed), wave).status == RenderStatus::Complete;
}

}  // namespace soundsetpanel

namespace {

using soundsetpanel::RenderLink;
using soundsetpanel::Tr;

// These are the list's column numbers in the order shown, and ColumnCount must stay last because
// it sets the column count and ends the loop in FitColumns. The header labels in RetranslateUi
// follow the same order.
enum Column { NameColumn, WordColumn, LengthColumn, PeakColumn, LoudnessColumn, ColumnCount };
// Rows and set lines are numbered differently, since comments and blank lines have no row. Each
// item therefore carries its line's index, on NameColumn, and the edits go by that.
constexpr int kLineRole = Qt::UserRole;  // an item's index in the set's lines

// clang-format off
constexpr char kWholeLoudness[] = QT_TRANSLATE_NOOP("SoundSetPanel", "400 ms より短い音なので、音全体のラウドネスを示しています");
constexpr char kBadName[] = QT_TRANSLATE_NOOP("SoundSetPanel", "名前にはタブや改行を使えず、# で始めることもできません。");
// clang-format on

bool Listed(const SoundSetLine& line) {
    return line.kind == SoundSetLine::Kind::Sound || line.kind == SoundSetLine::Kind::Malformed;
}

// One decimal and the unit, so -3.26 gives "-3.3 dBFS". A value that is not finite, such as the
// level of pure silence, is shown as minus infinity, because QString::number would print it as a
// word.
QString Decibels(double value, const char* unit) {
    if (!std::isfinite(value))
        return QStringLiteral("-") + QChar(0x221E) + QLatin1Char(' ') + QLatin1String(unit);
    return QString::number(value, 'f', 1) + QLatin1Char(' ') + QLatin1String(unit);
}

}  // namespace

// One step of the set's history: the whole set before and after (sets are short).
class SetChange : public QUndoCommand {
public:
    // QUndoStack calls redo() as the step is pushed, so building and pushing a SetChange is also
    // what applies it. Neither undo() nor redo() may push another step; they go through Show,
    // which leaves the history alone.
    SetChange(SoundSetPanel& panelIn, SoundSet beforeIn, SoundSet afterIn, const QString& what)
        : QUndoCommand(what), panel(panelIn), before(std::move(beforeIn)), after(std::move(afterIn)) {}
    void undo() override { panel.Show(before); }
    void redo() override { panel.Show(after); }

private:
    // The reference stays good because the steps are owned by the panel's own history.
    SoundSetPanel& panel;
    SoundSet before, after;
};

SoundSetPanel::SoundSetPanel(UiServices& servicesIn, QWidget* parent)
    : QDockWidget(parent), services(servicesIn) {
    setObjectName(QStringLiteral("soundSetPanel"));
    list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("soundSetList"));
    list->setColumnCount(ColumnCount);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the edit key starts a rename; a double click is left free to open the sound.
    list->setEditTriggers(QAbstractItemView::EditKeyPressed);
    list->setDragDropMode(QAbstractItemView::InternalMove);
    list->setDefaultDropAction(Qt::MoveAction);
    list->header()->setStretchLastSection(false);
    // The filter sees the list's keys before the list does, which is how eventFilter can take
    // Enter, Space and Alt with an arrow from it.
    list->installEventFilter(this);
    setWidget(list);
    // itemChanged also fires for each text that Refresh sets, so Renamed has to check the
    // refreshing flag.
    connect(list, &QTreeWidget::itemChanged, this, &SoundSetPanel::Renamed);
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { OpenCurrent(); });
    // A drag within the list moves the row: the set takes the list's new order.
    connect(
        list->model(), &QAbstractItemModel::rowsMoved, this, [this] { Dropped(); }, Qt::QueuedConnection);
    // The modified state is the undo stack's clean state, so undoing back to the saved step makes
    // the set unmodified again without further bookkeeping.
    connect(&history, &QUndoStack::cleanChanged, this, [this](bool clean) { emit ModifiedChanged(!clean); });
    RetranslateUi();
}

void SoundSetPanel::RetranslateUi() {
    setWindowTitle(Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "効果音セット")));
    list->setHeaderLabels(
        {Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "名前")), Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "擬音")),
         Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "長さ")), Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "ピーク")),
         Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "ラウドネス"))});
    // The cached entries hold translated texts, such as the mark for a whole-length loudness, so
    // they must go when the language changes. Refresh then renders every sound of the set again.
    measured.clear();
    Refresh();
}

// Fills the texts of one row, rendering the sound only when its link is not in the cache. An
// unreadable link gives just a note in the word column; a link that reads but does not render
// keeps its word and gets a note in the length column; a failed level measurement leaves peak and
// loudness blank.
SoundSetPanel::Measured SoundSetPanel::Measure(const std::string& link) {
    const QString key = QString::fromStdString(link);
    if (auto found = measured.constFind(key); found != measured.constEnd())
        return *found;
    Measured m;
    SynthSettings record;
    std::uint32_t seed = 0;
    if (!RecordOfLink(link, record, seed)) {
        // The word is taken before RenderLink, which overwrites the record.
        m.word = QString::fromStdString(Cp932ToUtf8Lossy(record.text));
        WaveBuffer wave;
        if (RenderLink(link, record, wave)) {
            // The product is made in 64 bits, since a count times 1000 passes the 32-bit range at
            // about 2.1 million samples. The division drops the fraction: 11025 samples at 44100
            // Hz give 250 ms.
            m.length = QStringLiteral("%1 ms").arg(qint64(wave.SampleCount()) * 1000 / wave.SampleRate());
            SoundLevel level;
            if (!MeasureLevel(SamplesOf(wave, wave.Image()), level)) {
                m.peak = Decibels(level.peakDbfs, "dBFS");
                m.loudness = Decibels(level.loudnessLufs, "LUFS");
                // Integrated loudness needs 400 ms; a shorter sound is measured over its whole length.
                if (!level.integrated) {
                    m.loudness += Tr(QT_TRANSLATE_NOOP("SoundSetPanel", " (全体)"));
                    m.loudnessTip = Tr(kWholeLoudness);
                }
            }
        } else {
            m.length = Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "音になりません"));
        }
    } else {
        m.word = Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "読めない擬音"));
    }
    // Failures are kept as well, so a bad link is not tried again at each refresh. Entries outlive
    // their lines, so undoing a deletion finds its texts ready.
    measured.insert(key, m);
    return m;
}

// The position in the result is the row in the list. With a comment, a sound, a blank line and a
// sound in the set, it returns {1, 3}: row 1 is set.lines[3]. Refresh, MoveCurrent and Dropped all
// rely on this same order.
std::vector<std::size_t> SoundSetPanel::ListedLines() const {
    std::vector<std::size_t> lines;
    for (std::size_t k = 0; k < set.lines.size(); ++k)
        if (Listed(set.lines[k]))
            lines.push_back(k);
    return lines;
}

// Returns an index in set.lines, not a row, or -1 when no row is current. Callers must test for -1
// before they use it as an index.
int SoundSetPanel::CurrentLine() const {
    QTreeWidgetItem* item = list->currentItem();
    return item ? item->data(NameColumn, kLineRole).toInt() : -1;
}

// Replaces the set without recording a step. Edits should go through Change instead, or they could
// not be undone and the set would not count as modified.
void SoundSetPanel::Show(const SoundSet& shown) {
    set = shown;
    Refresh();
}

// Builds the list anew from the set, so pointers to items from before the call are dangling
// afterwards. While it runs, the refreshing flag keeps Renamed and Dropped from taking its own
// changes for the user's.
void SoundSetPanel::Refresh() {
    refreshing = true;
    // The row is read before clear() loses it and is clamped afterwards. Deleting the last of five
    // rows leaves row 4 out of range, so row 3 is selected; with no current row, -1 becomes row 0.
    const int current = list->currentIndex().row();
    list->clear();
    for (std::size_t k : ListedLines()) {
        const SoundSetLine& line = set.lines[k];
        auto* item = new QTreeWidgetItem(list);
        // The index is valid only until the set changes, which is why every change of the set is
        // followed by a Refresh.
        item->setData(NameColumn, kLineRole, int(k));
        if (line.kind == SoundSetLine::Kind::Sound) {
            item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
            item->setText(NameColumn, QString::fromStdString(line.name));
            const Measured m = Measure(line.link);
            item->setText(WordColumn, m.word);
            item->setText(LengthColumn, m.length);
            item->setText(PeakColumn, m.peak);
            item->setText(LoudnessColumn, m.loudness);
            item->setToolTip(LoudnessColumn, m.loudnessTip);
        } else {
            // Kept as it stands and written back on save; marked so that it can be mended by hand.
            item->setFlags((item->flags() | Qt::ItemIsDragEnabled) & ~Qt::ItemIsEditable);
            item->setText(NameColumn, QString::fromUtf8(QByteArray::fromStdString(line.text)));
            item->setText(WordColumn, Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "読めない行")));
            item->setForeground(NameColumn, palette().brush(QPalette::Disabled, QPalette::Text));
            item->setToolTip(NameColumn, QString::fromStdString(line.problem));
        }
    }
    if (isVisible())
        FitColumns();
    else
        columnsUnfitted = true;
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(std::clamp(current, 0, list->topLevelItemCount() - 1)));
    refreshing = false;
}

void SoundSetPanel::FitColumns() {
    for (int c = 0; c < ColumnCount; ++c)
        list->resizeColumnToContents(c);
    columnsUnfitted = false;
}

void SoundSetPanel::showEvent(QShowEvent* event) {
    if (columnsUnfitted)
        FitColumns();
    QDockWidget::showEvent(event);
}

// When push returns, redo() has already run: the set is the new one and the list has been rebuilt.
// Callers can select a row straight after, but must not use an item or line index from before. A
// push also discards any steps that had been undone.
void SoundSetPanel::Change(const SoundSet& after, const QString& what) {
    history.push(new SetChange(*this, set, after, what));
}

void SoundSetPanel::AddSound(const QString& name, const QString& link) {
    SoundSet after = set;
    after.lines.push_back(MakeSoundLine(name.toStdString(), link.toStdString()));
    Change(after, Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "追加")));
    // The selection comes after Change, as the new row does not exist before it. The sound was
    // appended to the set, so its row is the last.
    list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
}

// An empty list returns early, so that it leaves no step in the history that changes nothing.
void SoundSetPanel::AddSounds(const QList<QPair<QString, QString>>& namesAndLinks) {
    if (namesAndLinks.isEmpty())
        return;
    SoundSet after = set;
    for (const auto& [name, link] : namesAndLinks)
        after.lines.push_back(MakeSoundLine(name.toStdString(), link.toStdString()));
    Change(after, Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "追加")));
    list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
}

// Works on unreadable lines as well as sounds. Refresh keeps the row number, so the line that
// followed the deleted one becomes current and repeated deletes walk down the list.
void SoundSetPanel::DeleteCurrent() {
    const int line = CurrentLine();
    if (line < 0)
        return;
    SoundSet after = set;
    after.lines.erase(after.lines.begin() + line);
    Change(after, Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "削除")));
}

// Takes a distance in rows and turns both rows into line indexes through ListedLines. At either
// end of the list, or with no current row, nothing happens and no step is recorded.
void SoundSetPanel::MoveCurrent(int by) {
    const int row = list->currentIndex().row();
    const std::vector<std::size_t> lines = ListedLines();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= int(lines.size()))
        return;
    // The two rows trade places in the file; the comments and blank lines between them stay.
    SoundSet after = set;
    std::swap(after.lines[lines[std::size_t(row)]], after.lines[lines[std::size_t(to)]]);
    // The first swap carried the endings along with the lines; this one puts them back, so each
    // ending stays at its place in the file.
    std::swap(after.lines[lines[std::size_t(row)]].ending, after.lines[lines[std::size_t(to)]].ending);
    Change(after, Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "移動")));
    list->setCurrentItem(list->topLevelItem(to));
}

// Works out the new order from the items, which still carry their old line indexes, and writes the
// lines into the same listed places. With A, B and C at places 1, 3 and 4, moving C to the top
// reads 4, 1, 3 from the rows, so place 1 gets C, place 3 gets A and place 4 gets B.
void SoundSetPanel::Dropped() {
    if (refreshing)
        return;
    const std::vector<std::size_t> places = ListedLines();
    if (std::size_t(list->topLevelItemCount()) != places.size())
        return;
    SoundSet after = set;
    bool moved = false;
    for (std::size_t k = 0; k < places.size(); ++k) {
        const auto from = std::size_t(list->topLevelItem(int(k))->data(NameColumn, kLineRole).toInt());
        // Lines are read from set, not from after, whose places may already have been overwritten
        // in this loop.
        after.lines[places[k]] = set.lines[from];
        after.lines[places[k]].ending = set.lines[places[k]].ending;
        moved = moved || from != places[k];
    }
    if (moved)
        Change(after, Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "移動")));
    else
        Refresh();
}

// Both outcomes, the change and the refusal, end in a Refresh that deletes the item being edited.
// They are queued for that reason, and what they need is copied out of the item first.
void SoundSetPanel::Renamed(QTreeWidgetItem* item) {
    if (refreshing || !item)
        return;
    const auto line = std::size_t(item->data(NameColumn, kLineRole).toInt());
    const std::string name = item->text(NameColumn).toStdString();
    // An editor closed without altering the name ends here and adds no step.
    if (line >= set.lines.size() || name == set.lines[line].name)
        return;
    if (!SoundNameProblem(name).empty()) {
        services.Message(this, text::Tr(text::AppTitle), Tr(kBadName), UiServices::Buttons::Ok,
                         UiServices::Icon::Warning);
        // The item still shows the refused name; the set was never touched, so a refresh brings
        // the old name back.
        QMetaObject::invokeMethod(
            this, [this] { Refresh(); }, Qt::QueuedConnection);
        return;
    }
    // After the editor has closed: the list is made again from the set, and the item edited with it.
    QMetaObject::invokeMethod(
        this,
        [this, line, name] {
            // Checked again because the set may have changed between the edit and this queued
            // call.
            if (line >= set.lines.size() || set.lines[line].kind != SoundSetLine::Kind::Sound)
                return;
            SoundSet after = set;
            after.lines[line].name = name;
            Change(after, Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "名前の変更")));
        },
        Qt::QueuedConnection);
}

void SoundSetPanel::OpenCurrent() {
    const int line = CurrentLine();
    if (line >= 0 && set.lines[std::size_t(line)].kind == SoundSetLine::Kind::Sound)
        emit OpenRequested(QString::fromStdString(set.lines[std::size_t(line)].link));
}

// The sound is rendered again, as Measure caches only its texts and not its samples. A link that
// does not render plays nothing and gives no message.
void SoundSetPanel::PlayCurrent() {
    const int line = CurrentLine();
    if (line < 0 || set.lines[std::size_t(line)].kind != SoundSetLine::Kind::Sound)
        return;
    SynthSettings record;
    WaveBuffer wave;
    if (RenderLink(set.lines[std::size_t(line)].link, record, wave))
        SoundOutput::Instance().Play(wave.Image(), std::size_t(wave.ImageSize()));
}

bool SoundSetPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != list || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return QDockWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys that a rename's editor passes on (the Enter that ends it) are the editor's, not the list's.
    if (!list->hasFocus())
        return false;
    // An undo key passes through here twice. Qt first sends ShortcutOverride, and accepting it
    // keeps the window's shortcut from taking the key; the key then arrives as an ordinary
    // KeyPress, and that one does the work below.
    const bool undoKey = key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo);
    if (event->type() == QEvent::ShortcutOverride) {
        // The set's own history, not the text box's, while the list has the focus.
        if (undoKey) {
            event->accept();
            return true;
        }
        return false;
    }
    if (key->matches(QKeySequence::Undo)) {
        history.undo();
    } else if (key->matches(QKeySequence::Redo)) {
        history.redo();
    } else if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
        DeleteCurrent();
    } else if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
               key->modifiers() == Qt::AltModifier) {
        MoveCurrent(key->key() == Qt::Key_Up ? -1 : 1);
    } else if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
               (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        OpenCurrent();
    } else if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
        PlayCurrent();
    } else {
        // Keys not handled here, such as F2 and the plain arrows, go on to the list itself.
        return false;
    }
    // A handled key is consumed even if its command found nothing to do, so it has no second
    // effect in the list.
    return true;
}
