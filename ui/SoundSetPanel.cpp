#include "SoundSetPanel.h"

#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QTreeWidget>
#include <QUndoCommand>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "Cp932.h"
#include "FileMessage.h"
#include "LinkText.h"
#include "RenderRules.h"
#include "SettingsModel.h"
#include "SoundFile.h"
#include "SoundLevel.h"
#include "SoundOutput.h"
#include "SoundSetFile.h"
#include "UiServices.h"
#include "WaveBuffer.h"
#include "WindowTexts.h"

namespace {

enum Column { NameColumn, WordColumn, LengthColumn, PeakColumn, LoudnessColumn, ColumnCount };
constexpr int kLineRole = Qt::UserRole;  // an item's index in the set's lines

// clang-format off
constexpr char kWholeLoudness[] = QT_TRANSLATE_NOOP("SoundSetPanel", "400 ms より短い音なので、音全体のラウドネスを示しています");
constexpr char kBadName[] = QT_TRANSLATE_NOOP("SoundSetPanel", "名前にはタブや改行を使えず、# で始めることもできません。");
constexpr char kUnreadableLines[] = QT_TRANSLATE_NOOP("SoundSetPanel", "読めない行があります (%1 行目)。その行は保存してもそのまま残ります。");
constexpr char kNothingToExport[] = QT_TRANSLATE_NOOP("SoundSetPanel", "書き出す音がありません。先に音をセットに加えてください。");
constexpr char kSameFileName[] = QT_TRANSLATE_NOOP("SoundSetPanel", "「%1」と「%2」はどちらも %3 に書き出されます。どちらかの名前を変えてください。何も書き出していません。");
constexpr char kNoFolder[] = QT_TRANSLATE_NOOP("SoundSetPanel", "ﾌｫﾙﾀﾞ %1 を作れません。何も書き出していません。");
constexpr char kExporting[] = QT_TRANSLATE_NOOP("SoundSetPanel", "効果音セットを書き出しています...");
constexpr char kWritten[] = QT_TRANSLATE_NOOP("SoundSetPanel", "%1 個の音のうち %2 個をﾌｧｲﾙにして %3 に書き出しました。");
constexpr char kCancelled[] = QT_TRANSLATE_NOOP("SoundSetPanel", "途中で取り消したので、残りの音は書き出していません。");
constexpr char kNotWritten[] = QT_TRANSLATE_NOOP("SoundSetPanel", "書き出せなかった音:");
constexpr char kKeptQuieter[] = QT_TRANSLATE_NOOP("SoundSetPanel", "%1 個の音は、音割れしないように目標のラウドネスより小さくしてあります。");
// clang-format on

QString Tr(const char* text) {
    return QCoreApplication::translate("SoundSetPanel", text);
}

// Renders a link's sound as the window would after opening it: the record opened as a document
// is (the length following the kana count), with the link's seed. The record too, for its word.
bool RenderLink(const std::string& link, SynthSettings& record, WaveBuffer& wave) {
    std::uint32_t seed = 0;
    if (RecordOfLink(link, record, seed))
        return false;
    SettingsModel opened;
    opened.OpenRecord(record);
    record = opened.Settings();
    return RenderSound(MakeRenderParams(record, seed), wave).status == RenderStatus::Complete;
}

// What became of one sound of an export.
struct ExportOutcome {
    bool done = false;  // false: not begun before a cancel
    bool rendered = false;
    bool limited = false;  // levelled less than asked, so as not to clip
    Failure failure;
};

SoundFormat ExportFormat(UiServices::ExportChoice::Format format) {
    switch (format) {
        case UiServices::ExportChoice::Format::Flac:
            return SoundFormat::Flac;
        case UiServices::ExportChoice::Format::Vorbis:
            return SoundFormat::Vorbis;
        default:
            return SoundFormat::Wave;
    }
}

ExportOutcome ExportOne(const std::string& link, const std::string& path, SoundFormat format,
                        const UiServices::ExportChoice& choice) {
    ExportOutcome outcome;
    outcome.done = true;
    SynthSettings record;
    WaveBuffer wave;
    if (!RenderLink(link, record, wave))
        return outcome;
    outcome.rendered = true;
    const std::uint8_t* image = wave.Image();
    std::vector<std::uint8_t> levelled;
    if (choice.level) {
        Levelling levelling;
        if ((outcome.failure = LevelImage(wave, choice.targetLufs, levelled, levelling)))
            return outcome;
        outcome.limited = levelling.result == Levelling::Result::Limited;
        image = levelled.data();
    }
    outcome.failure = WriteSoundFile(path, wave, image, format);
    return outcome;
}

bool Listed(const SoundSetLine& line) {
    return line.kind == SoundSetLine::Kind::Sound || line.kind == SoundSetLine::Kind::Malformed;
}

QString Decibels(double value, const char* unit) {
    if (!std::isfinite(value))
        return QStringLiteral("-") + QChar(0x221E) + QLatin1Char(' ') + QLatin1String(unit);
    return QString::number(value, 'f', 1) + QLatin1Char(' ') + QLatin1String(unit);
}

}  // namespace

// One step of the set's history: the whole set before and after (sets are short).
class SetChange : public QUndoCommand {
public:
    SetChange(SoundSetPanel& panelIn, SoundSet beforeIn, SoundSet afterIn, const QString& what)
        : QUndoCommand(what), panel(panelIn), before(std::move(beforeIn)), after(std::move(afterIn)) {}
    void undo() override { panel.Show(before); }
    void redo() override { panel.Show(after); }

private:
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
    list->setEditTriggers(QAbstractItemView::EditKeyPressed);
    list->setDragDropMode(QAbstractItemView::InternalMove);
    list->setDefaultDropAction(Qt::MoveAction);
    list->header()->setStretchLastSection(false);
    list->installEventFilter(this);
    setWidget(list);
    connect(list, &QTreeWidget::itemChanged, this, &SoundSetPanel::Renamed);
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { OpenCurrent(); });
    // A drag within the list moves the row: the set takes the list's new order.
    connect(
        list->model(), &QAbstractItemModel::rowsMoved, this, [this] { Dropped(); }, Qt::QueuedConnection);
    connect(&history, &QUndoStack::cleanChanged, this, [this](bool clean) { emit ModifiedChanged(!clean); });
    RetranslateUi();
}

void SoundSetPanel::RetranslateUi() {
    setWindowTitle(Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "効果音セット")));
    list->setHeaderLabels(
        {Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "名前")), Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "擬音")),
         Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "長さ")), Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "ピーク")),
         Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "ラウドネス"))});
    measured.clear();
    Refresh();
}

SoundSetPanel::Measured SoundSetPanel::Measure(const std::string& link) {
    const QString key = QString::fromStdString(link);
    if (auto found = measured.constFind(key); found != measured.constEnd())
        return *found;
    Measured m;
    SynthSettings record;
    std::uint32_t seed = 0;
    if (!RecordOfLink(link, record, seed)) {
        m.word = QString::fromStdString(Cp932ToUtf8Lossy(record.text));
        WaveBuffer wave;
        if (RenderLink(link, record, wave)) {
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
    measured.insert(key, m);
    return m;
}

std::vector<std::size_t> SoundSetPanel::ListedLines() const {
    std::vector<std::size_t> lines;
    for (std::size_t k = 0; k < set.lines.size(); ++k)
        if (Listed(set.lines[k]))
            lines.push_back(k);
    return lines;
}

int SoundSetPanel::CurrentLine() const {
    QTreeWidgetItem* item = list->currentItem();
    return item ? item->data(NameColumn, kLineRole).toInt() : -1;
}

void SoundSetPanel::Show(const SoundSet& shown) {
    set = shown;
    Refresh();
}

void SoundSetPanel::Refresh() {
    refreshing = true;
    const int current = list->currentIndex().row();
    list->clear();
    for (std::size_t k : ListedLines()) {
        const SoundSetLine& line = set.lines[k];
        auto* item = new QTreeWidgetItem(list);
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

void SoundSetPanel::Change(const SoundSet& after, const QString& what) {
    history.push(new SetChange(*this, set, after, what));
}

void SoundSetPanel::AddSound(const QString& name, const QString& link) {
    SoundSet after = set;
    after.lines.push_back(MakeSoundLine(name.toStdString(), link.toStdString()));
    Change(after, Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "追加")));
    list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
}

void SoundSetPanel::AddSounds(const QList<QPair<QString, QString>>& namesAndLinks) {
    if (namesAndLinks.isEmpty())
        return;
    SoundSet after = set;
    for (const auto& [name, link] : namesAndLinks)
        after.lines.push_back(MakeSoundLine(name.toStdString(), link.toStdString()));
    Change(after, Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "追加")));
    list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
}

void SoundSetPanel::DeleteCurrent() {
    const int line = CurrentLine();
    if (line < 0)
        return;
    SoundSet after = set;
    after.lines.erase(after.lines.begin() + line);
    Change(after, Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "削除")));
}

void SoundSetPanel::MoveCurrent(int by) {
    const int row = list->currentIndex().row();
    const std::vector<std::size_t> lines = ListedLines();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= int(lines.size()))
        return;
    // The two rows trade places in the file; the comments and blank lines between them stay.
    SoundSet after = set;
    std::swap(after.lines[lines[std::size_t(row)]], after.lines[lines[std::size_t(to)]]);
    std::swap(after.lines[lines[std::size_t(row)]].ending, after.lines[lines[std::size_t(to)]].ending);
    Change(after, Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "移動")));
    list->setCurrentItem(list->topLevelItem(to));
}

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
        after.lines[places[k]] = set.lines[from];
        after.lines[places[k]].ending = set.lines[places[k]].ending;
        moved = moved || from != places[k];
    }
    if (moved)
        Change(after, Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "移動")));
    else
        Refresh();
}

void SoundSetPanel::Renamed(QTreeWidgetItem* item) {
    if (refreshing || !item)
        return;
    const auto line = std::size_t(item->data(NameColumn, kLineRole).toInt());
    const std::string name = item->text(NameColumn).toStdString();
    if (line >= set.lines.size() || name == set.lines[line].name)
        return;
    if (!SoundNameProblem(name).empty()) {
        services.Message(this, text::Tr(text::AppTitle), Tr(kBadName), UiServices::Buttons::Ok,
                         UiServices::Icon::Warning);
        QMetaObject::invokeMethod(
            this, [this] { Refresh(); }, Qt::QueuedConnection);
        return;
    }
    // After the editor has closed: the list is made again from the set, and the item edited with it.
    QMetaObject::invokeMethod(
        this,
        [this, line, name] {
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
        return false;
    }
    return true;
}

static QStringList SetFilters() {
    return {Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "効果音セット (*.pmrset)")),
            text::Tr(text::AllFilesFilter)};
}

bool SoundSetPanel::Open(const QString& file) {
    if (!MaybeSave())
        return false;
    SoundSet read;
    std::vector<SoundSetProblem> problems;
    if (Failure failure = ReadSoundSetFile(QFile::encodeName(file).toStdString(), read, problems)) {
        services.Message(this, text::Tr(text::AppTitle),
                         FileMessage::For(FileMessage::Command::Open, file, failure), UiServices::Buttons::Ok,
                         UiServices::Icon::Warning);
        return false;
    }
    path = file;
    history.clear();
    Show(read);
    if (!problems.empty()) {
        QStringList numbers;
        for (const SoundSetProblem& p : problems)
            numbers << QString::number(p.lineNumber);
        services.Message(this, text::Tr(text::AppTitle),
                         Tr(kUnreadableLines).arg(numbers.join(QStringLiteral(", "))),
                         UiServices::Buttons::Ok, UiServices::Icon::Warning);
    }
    return true;
}

bool SoundSetPanel::ChooseAndOpen() {
    UiServices::FileDialog dialog{Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "セットを開く")), QString(),
                                  SetFilters(), QStringLiteral("pmrset")};
    const QString file = services.OpenFileName(this, dialog);
    return !file.isEmpty() && Open(file);
}

bool SoundSetPanel::Save() {
    if (path.isEmpty())
        return SaveAs();
    if (Failure failure = WriteSoundSetFile(QFile::encodeName(path).toStdString(), set)) {
        services.Message(this, text::Tr(text::AppTitle),
                         FileMessage::For(FileMessage::Command::Save, path, failure), UiServices::Buttons::Ok,
                         UiServices::Icon::Warning);
        return false;
    }
    history.setClean();
    return true;
}

bool SoundSetPanel::SaveAs() {
    UiServices::FileDialog dialog{Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "セットに名前を付けて保存")), path,
                                  SetFilters(), QStringLiteral("pmrset")};
    const QString file = services.SaveFileName(this, dialog);
    if (file.isEmpty())
        return false;
    const QString before = path;
    path = file;
    if (!Save()) {
        path = before;
        return false;
    }
    return true;
}

bool SoundSetPanel::MaybeSave() {
    if (!IsModified())
        return true;
    const QString name =
        path.isEmpty() ? Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "効果音セット")) : QFileInfo(path).fileName();
    return services.MaybeSave(this, name, [this] { return Save(); });
}

bool SoundSetPanel::ExportAll() {
    const QString caption = Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "すべて書き出す"));
    auto say = [&](const QString& message) {
        services.Message(this, caption, message, UiServices::Buttons::Ok, UiServices::Icon::Warning);
    };
    const std::vector<std::size_t> sounds = SoundLines(set);
    if (sounds.empty()) {
        say(Tr(kNothingToExport));
        return false;
    }
    UiServices::ExportChoice choice;
    if (!path.isEmpty())
        choice.folder = QFileInfo(path).absolutePath();
    if (!services.AskExport(this, caption, choice) || choice.folder.isEmpty())
        return false;
    const SoundFormat format = ExportFormat(choice.format);

    // Every name first, as the tool's --out-dir names its files: a clash writes nothing.
    const std::string extension = FormatExtension(format);
    std::vector<std::string> paths;
    std::map<std::string, std::size_t> taken;
    for (std::size_t k = 0; k < sounds.size(); ++k) {
        const SoundSetLine& line = set.lines[sounds[k]];
        std::string name = SafeFileName(line.name);
        if (name.empty())
            name = std::to_string(k + 1);
        if (name.size() < extension.size() ||
            name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
            name += extension;
        auto [seen, fresh] = taken.emplace(name, k);
        if (!fresh) {
            say(Tr(kSameFileName)
                    .arg(QString::fromStdString(set.lines[sounds[seen->second]].name),
                         QString::fromStdString(line.name), QString::fromStdString(name)));
            return false;
        }
        paths.push_back(QDir(choice.folder).filePath(QString::fromStdString(name)).toStdString());
    }
    if (!QDir().mkpath(choice.folder)) {
        say(Tr(kNoFolder).arg(QDir::toNativeSeparators(choice.folder)));
        return false;
    }

    std::vector<std::string> links;
    for (std::size_t k : sounds)
        links.push_back(set.lines[k].link);
    const int total = int(sounds.size());
    QProgressDialog progress(Tr(kExporting), Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "キャンセル")), 0, total,
                             this);
    progress.setWindowTitle(caption);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);

    std::vector<ExportOutcome> outcomes(sounds.size());
    std::atomic<bool> cancelled{false};
    std::atomic<std::size_t> next{0};
    std::atomic<int> done{0};
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, unsigned(sounds.size()));
    std::atomic<unsigned> running{threads};
    // The work runs at most a few sounds ahead of what the dialog has shown, so that a cancel
    // stops what the user sees going on, not a set long finished behind a busy window.
    const std::size_t ahead = threads + 2;
    std::mutex shownLock;
    std::condition_variable shownMore;
    std::size_t shown = 0;  // guarded by shownLock
    auto stop = [&] {
        std::lock_guard guard(shownLock);
        cancelled = true;
        shownMore.notify_all();
    };
    QEventLoop loop;
    connect(&progress, &QProgressDialog::canceled, &loop, stop);
    auto worker = [&] {
        for (std::size_t k; !cancelled && (k = next.fetch_add(1)) < links.size();) {
            {
                std::unique_lock guard(shownLock);
                shownMore.wait(guard, [&] { return cancelled || k < shown + ahead; });
            }
            if (cancelled)
                break;
            outcomes[k] = ExportOne(links[k], paths[k], format, choice);
            const int now = ++done;
            QMetaObject::invokeMethod(
                &progress,
                [&, now] {
                    emit ExportProgressed(now, total);
                    {
                        std::lock_guard guard(shownLock);
                        shown = std::max(shown, std::size_t(now));
                        shownMore.notify_all();
                    }
                    progress.setValue(now);
                },
                Qt::QueuedConnection);
        }
        // The last one out ends the wait, after every progress it and the others posted.
        if (--running == 0)
            QMetaObject::invokeMethod(
                &progress, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    loop.exec();
    for (std::thread& t : pool)
        t.join();
    progress.hide();

    int written = 0, limited = 0;
    QStringList failures;
    for (std::size_t k = 0; k < outcomes.size(); ++k) {
        const ExportOutcome& o = outcomes[k];
        if (!o.done)
            continue;
        QString reason;
        if (!o.rendered) {
            reason = Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "音になりません"));
        } else if (o.failure) {
            reason = FileMessage::Reason(o.failure);
            if (reason.isEmpty())
                reason = QString::fromStdString(Describe(o.failure));
        } else {
            ++written;
            limited += o.limited;
            continue;
        }
        failures << Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "「%1」(%2): %3"))
                        .arg(QString::fromStdString(set.lines[sounds[k]].name),
                             QDir::toNativeSeparators(QString::fromStdString(paths[k])), reason);
    }
    QStringList message{Tr(kWritten).arg(total).arg(written).arg(QDir::toNativeSeparators(choice.folder))};
    if (limited > 0)
        message << Tr(kKeptQuieter).arg(limited);
    if (cancelled)
        message << Tr(kCancelled);
    if (!failures.isEmpty())
        message << QString() << Tr(kNotWritten) << failures;
    services.Message(this, caption, message.join(QLatin1Char('\n')), UiServices::Buttons::Ok,
                     failures.isEmpty() ? UiServices::Icon::None : UiServices::Icon::Warning);
    return true;
}
