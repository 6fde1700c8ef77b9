/*
 * Builds the update-check page and moves its values between the widgets and the borrowed options
 * copy. The interval and the sound switch are written into the options as soon as they change, the
 * sound path only in OnConfirm, and OnCancel puts back the copy taken in OnInitialise. With null
 * options the widgets still work but nothing is stored.
 */
#include "settings/CUpdateChkPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "settings/CBrowseButton.h"

CUpdateChkPage::CUpdateChkPage(TickerOption* options, QWidget* parent)
    : COptionPage(QString::fromUtf8("更新チェック"), parent), options_(options) {
    intervalField_ = MakeNumberField(this);
    intervalSpin_ = new QSpinBox(this);
    soundButton_ = new CBrowseButton(this);
    soundButton_->SetMode(CBrowseButton::kFileMode);
    soundButton_->setText(kNoSoundCaption);
    // Wide enough for the placeholder caption plus the button's text indents and its open area, so
    // the placeholder is never cut.
    soundButton_->setMinimumWidth(soundButton_->fontMetrics().horizontalAdvance(kNoSoundCaption) +
                                  4 * CBrowseButton::kTextIndent + CBrowseButton::kOpenRight);
    soundCheck_ = new QCheckBox(QString::fromUtf8("更新時にサウンドファイルを鳴らす"), this);

    auto* intervalLabel = new QLabel(QString::fromUtf8("更新チェック間隔"), this);
    intervalLabel->setBuddy(intervalField_);
    intervalField_->setAccessibleName(intervalLabel->text());
    auto* unitLabel = new QLabel(QString::fromUtf8("分間隔(15～99)"), this);
    intervalField_->setAccessibleDescription(unitLabel->text());
    auto* soundLabel = new QLabel(QString::fromUtf8("着信サウンドファイル"), this);
    soundLabel->setBuddy(soundButton_);
    soundButton_->setAccessibleName(soundLabel->text());

    auto* intervalRow = new QHBoxLayout;
    intervalRow->setSpacing(0);
    intervalRow->addWidget(intervalField_);
    intervalRow->addWidget(intervalSpin_);
    intervalRow->addSpacing(6);
    intervalRow->addWidget(unitLabel);
    intervalRow->addStretch();

    auto* grid = new QGridLayout;
    grid->addWidget(intervalLabel, 0, 0);
    grid->addLayout(intervalRow, 0, 1);
    grid->addWidget(soundLabel, 1, 0);
    grid->addWidget(soundButton_, 1, 1);
    grid->addWidget(soundCheck_, 2, 1);
    grid->setColumnStretch(1, 1);

    auto* page = new QVBoxLayout(this);
    page->addLayout(grid);
    page->addStretch();

    // Tab goes from the interval field to the sound button, then to the check box.
    setTabOrder(intervalField_, soundButton_);
    setTabOrder(soundButton_, soundCheck_);

    // Enter in the field clamps the typed number into 15..90 and writes it; the spin writes every
    // step through the connection below.
    BindNumberField(intervalField_, intervalSpin_, kIntervalMin, kIntervalMax,
                    [this] { TakeInterval(ClampNumberField(intervalField_, intervalSpin_)); });
    connect(intervalSpin_, &QSpinBox::valueChanged, this, &CUpdateChkPage::TakeInterval);
    connect(soundCheck_, &QCheckBox::clicked, this, [this](bool checked) {
        if (options_) options_->usesound = checked ? 1 : 0;
    });
}

void CUpdateChkPage::OnInitialise() {
    // Set first so that with null options the field still shows 15.
    SetSpinPosition(intervalField_, intervalSpin_, kIntervalMin);
    if (!options_) {
        soundCheck_->setChecked(false);
        return;
    }
    SetSpinPosition(intervalField_, intervalSpin_, options_->interval);
    // An empty stored path leaves the placeholder caption on the button.
    if (!options_->sound.empty()) soundButton_->setText(QString::fromStdString(options_->sound));
    soundCheck_->setChecked(options_->usesound != 0);
    // Taken only here, so Cancel restores the options as they were when the page was initialised,
    // undoing interval and switch writes already made.
    snapshot_ = *options_;
}

void CUpdateChkPage::OnConfirm() {
    // The interval field is not read here: only Enter and the spin set it.
    if (!options_) return;
    const QString caption = soundButton_->text();
    // The placeholder is never stored; while it shows, the path stored before stays unchanged.
    if (IsSoundPath(caption)) options_->sound = caption.toStdString();
}

void CUpdateChkPage::OnCancel() {
    if (options_) options_->Apply(snapshot_);
}

void CUpdateChkPage::TakeInterval(int minutes) {
    // Stores the value as given; the Enter path has clamped it already.
    if (options_) options_->interval = minutes;
}
