// The form's layout: the sound word's group with the buttons, text box and progress bar, the
// parameter controls and the lists in their labelled groups, the tab order; and every text of the
// form in the window's language.
#include "ui/CPomuronView.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <iterator>
#include <utility>

#include "ui/DeferredIcon.h"
#include "ui/KanaEdit.h"
#include "ui/ParameterControls.h"
#include "ui/WindowCommands.h"
#include "ui/WindowTexts.h"

namespace {

// A button with the image and tooltip of its command.
QPushButton* IconButton(QWidget* parent, const char* name, CommandId id) {
    const CommandSpec& spec = SpecOf(id);
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(DeferredSvgIcon(spec.icon));
    int side = parent->style()->pixelMetric(QStyle::PM_ToolBarIconSize);
    button->setIconSize(QSize(side, side));
    button->setFixedSize(side + 12, side + 12);
    button->setAutoDefault(false);
    return button;
}

QGroupBox* Group(QWidget* parent, QWidget* a, QWidget* b = nullptr) {
    auto* group = new QGroupBox(parent);
    auto* row = new QHBoxLayout(group);
    row->addWidget(a, 1);
    if (b)
        row->addWidget(b);
    return group;
}

}  // namespace

void CPomuronView::BuildForm() {
    auto* voice = new QGroupBox(this);
    labelled.push_back({voice, {}, QT_TRANSLATE_NOOP("CPomuronView", "擬音")});
    stopButton = IconButton(voice, "stopButton", CommandId::Stop);
    playButton = IconButton(voice, "playButton", CommandId::Play);
    playImmediatelyButton = IconButton(voice, "playImmediatelyButton", CommandId::PlayImmediately);
    playImmediatelyButton->setCheckable(true);
    convertButton = IconButton(voice, "convertButton", CommandId::ConvertToWave);
    convertButton->setVisible(false);
    progressBar = new QProgressBar(voice);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);
    kanaEdit = new KanaEdit(voice);
    kanaEdit->setObjectName(QStringLiteral("kanaEdit"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(stopButton);
    buttons->addWidget(playButton);
    buttons->addWidget(playImmediatelyButton);
    buttons->addWidget(convertButton);
    buttons->addStretch(1);
    buttons->addWidget(progressBar, 2);
    auto* voiceLayout = new QVBoxLayout(voice);
    voiceLayout->addLayout(buttons);
    voiceLayout->addWidget(kanaEdit);

    params = new ParameterControls(doc, this);
    using P = ParameterControls;

    rateList = new QComboBox(this);
    rateList->setObjectName(QStringLiteral("rateList"));
    rateList->addItems({QString(), QString(), QString()});
    bitsList = new QComboBox(this);
    bitsList->setObjectName(QStringLiteral("bitsList"));
    bitsList->addItems({QString(), QString()});

    // Each control is named by the label of its group, for screen readers as for the eye.
    auto* grid = new QGridLayout;
    const struct {
        QWidget* control;
        QWidget* box;
        const char* title;
        int row, column;
    } groups[] = {
        {params->Slider(P::Length), params->Box(P::Length), QT_TRANSLATE_NOOP("CPomuronView", "再生時間"), 0,
         0},
        {params->Slider(P::Intonation), params->Box(P::Intonation), QT_TRANSLATE_NOOP("CPomuronView", "抑揚"),
         0, 1},
        {params->Slider(P::Volume), params->Box(P::Volume), QT_TRANSLATE_NOOP("CPomuronView", "音量"), 1, 0},
        {params->Slider(P::Pitch), params->Box(P::Pitch), QT_TRANSLATE_NOOP("CPomuronView", "音の高さ"), 1,
         1},
        {rateList, nullptr, QT_TRANSLATE_NOOP("CPomuronView", "サンプリング周波数"), 2, 0},
        {bitsList, nullptr, QT_TRANSLATE_NOOP("CPomuronView", "サンプリングビット数"), 2, 1},
    };
    for (const auto& g : groups) {
        QGroupBox* group = Group(this, g.control, g.box);
        labelled.push_back({group, g.control, g.title});
        grid->addWidget(group, g.row, g.column);
    }

    // Panels that the window adds go below the parameter controls and take the height the
    // window gives beyond the form's; without one shown, that height stays blank below the form.
    panels = new QVBoxLayout;
    auto* form = new QVBoxLayout(this);
    form->addWidget(voice);
    form->addLayout(grid);
    form->addLayout(panels, 1);

    // The tab order of the form: text, sliders, lists, then the buttons.
    QWidget* order[] = {kanaEdit,
                        params->Slider(P::Length),
                        params->Slider(P::Volume),
                        params->Slider(P::Intonation),
                        params->Slider(P::Pitch),
                        rateList,
                        bitsList,
                        stopButton,
                        playButton,
                        playImmediatelyButton,
                        convertButton};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    RetranslateUi();
}

void CPomuronView::RetranslateUi() {
    for (const Labelled& l : labelled) {
        const QString title = tr(l.title);
        l.group->setTitle(title);
        if (l.control)
            l.control->setAccessibleName(title);
    }
    // The rates as the Japanese window writes them; English writes the frequencies in full.
    rateList->setItemText(0, tr("11KHz"));
    rateList->setItemText(1, tr("22KHz"));
    rateList->setItemText(2, tr("44KHz"));
    bitsList->setItemText(0, tr("8ビット"));
    bitsList->setItemText(1, tr("16ビット"));
    kanaEdit->setAccessibleName(tr("擬音の文字列"));
    kanaEdit->setAccessibleDescription(tr("ひらがなかカタカナで擬音を入力します"));
    progressBar->setAccessibleName(tr("擬音を作成する進み具合"));
    // The buttons say what their commands say: the tooltip names them, the status prompt tells
    // what they do.
    const std::pair<QPushButton*, CommandId> buttons[] = {{stopButton, CommandId::Stop},
                                                          {playButton, CommandId::Play},
                                                          {playImmediatelyButton, CommandId::PlayImmediately},
                                                          {convertButton, CommandId::ConvertToWave}};
    for (auto [button, id] : buttons) {
        const CommandSpec& spec = SpecOf(id);
        button->setToolTip(TranslatedTip(spec));
        button->setAccessibleName(TranslatedTip(spec));
        button->setAccessibleDescription(Translated(spec.prompt));
    }
    emit MessageChanged(ShownMessage());
}

QString CPomuronView::ShownMessage() const {
    QString message = text::Tr(shownMessage);
    for (const QString& argument : shownArguments)
        message = message.arg(argument);
    return message;
}

void CPomuronView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QWidget::changeEvent(event);
}
