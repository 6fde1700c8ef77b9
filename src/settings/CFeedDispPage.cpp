/*
 * Builds the display options page from three groups: font and colour, motion, and a sample strip.
 * Each control connects to a slot that writes the options working copy, when there is one, and
 * updates the sample at once. OnInitialise fills the controls from the options and keeps
 * snapshot_. OnCancel hands that snapshot back through Apply, and OnConfirm writes the typed
 * numbers and the font name once more. Activation runs the sample and deactivation stops it. Speed
 * and step each pair a text field with a spin box, and both paths end in TakeSpeed or TakeStep.
 */
#include "settings/CFeedDispPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "settings/CColourPickerXP.h"
#include "settings/CFontCombo.h"
#include "ticker/CScrollStaticRev2.h"
#include "ticker/core/ScrollerGeometry.h"

namespace {

// Setting the buddy lets the label's mnemonic focus the control, and the control takes the label's
// text as its accessible name.
QLabel* Label(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setBuddy(buddy);
    buddy->setAccessibleName(label->text());
    return label;
}

// A number field, its spin and the range text after them, in one row.
QHBoxLayout* NumberRow(QLineEdit* field, QSpinBox* spin, const char* range) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(field);
    row->addWidget(spin);
    row->addSpacing(6);
    auto* text = new QLabel(QString::fromUtf8(range));
    // The range text also becomes the field's accessible description, so a screen reader reads out
    // the limits with the field.
    field->setAccessibleDescription(text->text());
    row->addWidget(text);
    row->addStretch();
    return row;
}

}  // namespace

CFeedDispPage::CFeedDispPage(TickerOption* options, QWidget* parent)
    : COptionPage(QString::fromUtf8("記事の表示方法の設定"), parent), options_(options) {
    auto* fontGroup = new QGroupBox(QString::fromUtf8("フォント・背景色の設定"), this);
    fontList_ = new CFontCombo(fontGroup);
    antialiasList_ = new QComboBox(fontGroup);
    // Entry i stands for anti-aliasing level i: OnInitialise selects antialiaslevel by index and
    // OnAntialiasChosen stores the index. The list must therefore keep its order.
    for (const char* entry :
         {"レベル０(オフ)", "レベル１(　５段階)", "レベル２(１７段階)", "レベル３(６５段階)"})
        antialiasList_->addItem(QString::fromUtf8(entry));
    colourButton_ = new CColourPickerXP(fontGroup);
    colourButton_->setText(QString::fromUtf8("背景色"));
    timeCheck_ = new QCheckBox(QString::fromUtf8("時間帯によって背景色を変更する"), fontGroup);
    fontSizeList_ = new QComboBox(fontGroup);
    // Makes fifteen entries, 8.0 to 22.0. FontSizeIndex maps tenths of a point to an entry; for
    // example, 120 gives (120 - 80) / 10 = 4, the 12.0 entry.
    for (int size = 8; size <= 22; ++size)
        fontSizeList_->addItem(QString::asprintf("%.1f", static_cast<double>(size)));

    auto* fontGrid = new QGridLayout(fontGroup);
    fontGrid->addWidget(Label("フォント名", fontList_, fontGroup), 0, 0);
    fontGrid->addWidget(fontList_, 0, 1, 1, 2);
    fontGrid->addWidget(Label("アンチエリアスレベル", antialiasList_, fontGroup), 1, 0);
    fontGrid->addWidget(antialiasList_, 1, 1, 1, 2);
    fontGrid->addWidget(Label("背景色", colourButton_, fontGroup), 2, 0);
    fontGrid->addWidget(colourButton_, 2, 1);
    fontGrid->addWidget(timeCheck_, 2, 2);
    // The font size is shown by the strip's own fonts only; the list stays
    // hidden and disabled, as does its label.
    QLabel* sizeLabel = Label("フォントサイズ", fontSizeList_, fontGroup);
    fontGrid->addWidget(sizeLabel, 3, 0);
    fontGrid->addWidget(fontSizeList_, 3, 1);
    sizeLabel->hide();
    fontSizeList_->setEnabled(false);
    fontSizeList_->hide();
    fontGrid->setColumnStretch(2, 1);

    auto* motionGroup = new QGroupBox(QString::fromUtf8("表示方法の設定"), this);
    siteNameList_ = new QComboBox(motionGroup);
    // The index is stored as sitenameDisp, and any index but 0 turns on the sample's site name.
    for (const char* entry : {"サイト名を表示しない", "サイト名を表示する"})
        siteNameList_->addItem(QString::fromUtf8(entry));
    speedField_ = MakeNumberField(motionGroup);
    speedSpin_ = new QSpinBox(motionGroup);
    stepField_ = MakeNumberField(motionGroup);
    stepSpin_ = new QSpinBox(motionGroup);

    auto* motionGrid = new QGridLayout(motionGroup);
    motionGrid->addWidget(Label("サイト名表示の有無", siteNameList_, motionGroup), 0, 0);
    motionGrid->addWidget(siteNameList_, 0, 1, Qt::AlignLeft);
    motionGrid->addWidget(Label("スピード", speedField_, motionGroup), 1, 0);
    motionGrid->addLayout(NumberRow(speedField_, speedSpin_, "FPS(最小値:15,最大値:60)"), 1, 1);
    motionGrid->addWidget(Label("表示ステップ", stepField_, motionGroup), 2, 0);
    motionGrid->addLayout(NumberRow(stepField_, stepSpin_, "(最小値:1,最大値:5)"), 2, 1);
    motionGrid->setColumnStretch(1, 1);

    auto* sampleGroup = new QGroupBox(QString::fromUtf8("サンプル"), this);
    sample_ = new CScrollStaticRev2(sampleGroup);
    sample_->setFixedHeight(kSampleHeight);
    // The sample is never narrower than the strip's normal width, and its height is fixed by
    // kSampleHeight.
    sample_->setMinimumWidth(ScrollerGeometry::kNormalWidth);
    sample_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    sample_->setAccessibleName(sampleGroup->title());
    auto* sampleBox = new QVBoxLayout(sampleGroup);
    sampleBox->addWidget(sample_);

    auto* page = new QVBoxLayout(this);
    page->addWidget(fontGroup);
    page->addWidget(motionGroup);
    page->addWidget(sampleGroup);
    page->addStretch();

    // Tab order follows the rows from top to bottom and ends at the step field.
    setTabOrder(fontList_, antialiasList_);
    setTabOrder(antialiasList_, colourButton_);
    setTabOrder(colourButton_, timeCheck_);
    setTabOrder(timeCheck_, siteNameList_);
    setTabOrder(siteNameList_, speedField_);
    setTabOrder(speedField_, stepField_);

    // Each callback clamps the field's number through its spin and passes the result to TakeSpeed
    // or TakeStep, the same slots the spin's own moves reach.
    BindNumberField(speedField_, speedSpin_, kSpeedMin, kSpeedMax,
                    [this] { TakeSpeed(ClampNumberField(speedField_, speedSpin_)); });
    BindNumberField(stepField_, stepSpin_, kStepMin, kStepMax,
                    [this] { TakeStep(ClampNumberField(stepField_, stepSpin_)); });

    // Only the user's actions count: "activated", "clicked" and the spins'
    // moves; setting the controls up reports nothing.
    connect(fontList_, &QComboBox::activated, this, &CFeedDispPage::OnFontChosen);
    connect(antialiasList_, &QComboBox::activated, this, &CFeedDispPage::OnAntialiasChosen);
    connect(colourButton_, &CColourPickerXP::selectionChanged, this,
            &CFeedDispPage::OnColourChanged);
    connect(timeCheck_, &QCheckBox::clicked, this, &CFeedDispPage::OnTimeClicked);
    connect(siteNameList_, &QComboBox::activated, this, &CFeedDispPage::OnSiteNameChosen);
    connect(speedSpin_, &QSpinBox::valueChanged, this, &CFeedDispPage::TakeSpeed);
    connect(stepSpin_, &QSpinBox::valueChanged, this, &CFeedDispPage::TakeStep);
}

void CFeedDispPage::OnInitialise() {
    // The minimums come first, so the fields hold a number in range even when there are no
    // options.
    SetSpinPosition(speedField_, speedSpin_, kSpeedMin);
    SetSpinPosition(stepField_, stepSpin_, kStepMin);

    fontList_->Fill();
    // Nothing is selected until a saved font is found. The index FindPrefix returns for the saved
    // name among the listed family names becomes the selection.
    fontList_->setCurrentIndex(-1);
    // An empty font is the strip's default face: no entry stands for it.
    if (options_ && !options_->font.empty()) {
        QStringList names;
        for (int i = 0; i < fontList_->count(); ++i) names << fontList_->itemText(i);
        fontList_->setCurrentIndex(FindPrefix(names, QString::fromStdString(options_->font)));
    }

    // A sample: its corner buttons are not shown and take no clicks.
    sample_->SetButtons(false);
    RssItem info;
    info.title = "サンプルテキスト(info)";
    sample_->SetInfoItem(info, kSampleInfoColour);
    RssItem feed;
    feed.title = "サンプルテキスト(feed)";
    feed.siteName = "サイト名";
    sample_->SetFeedItem(feed, sample_->Model().FeedColour());

    if (options_) {
        const TickerOption& o = *options_;
        SetSpinPosition(speedField_, speedSpin_, o.scrollspeed);
        SetSpinPosition(stepField_, stepSpin_, o.scrollstep);
        // snapshot_ is what OnCancel later hands back through Apply.
        snapshot_ = o;
        // A step of 0 or less leaves the sample's step unchanged, while the speed is passed on as
        // it is.
        if (o.scrollstep > 0) sample_->SetScrollStep(o.scrollstep);
        sample_->SetScrollSpeed(o.scrollspeed);
        sample_->SetAntialiasLevel(o.antialiaslevel);
        sample_->SetFontName(QString::fromStdString(o.font));
        sample_->SetBackColor(static_cast<std::uint32_t>(o.backColor));
        sample_->SetEffectStyle(o.efxStyle);
        sample_->SetSiteNameDisplay(o.sitenameDisp != 0);
        fontSizeList_->setCurrentIndex(FontSizeIndex(o.fontSize));
        siteNameList_->setCurrentIndex(o.sitenameDisp);
        siteNameList_->setEnabled(o.lcdSize != 1);
        antialiasList_->setCurrentIndex(o.antialiaslevel);
        colourButton_->SetColour(static_cast<quint32>(o.backColor));
        timeCheck_->setChecked(o.timeBackcolor != 0);
    }
    // Runs the sample from the start with everything just set.
    RestartSample();
}

void CFeedDispPage::OnActivate() {
    // Runs on where it stood; without a speed it stands at the start.
    sample_->StartAnimation(false);
}

void CFeedDispPage::OnDeactivate() {
    sample_->StopAnimation();
}

void CFeedDispPage::OnConfirm() {
    if (!options_) return;
    // As typed: only Enter and the spins clamp.
    options_->scrollspeed = ReadNumber(speedField_->text());
    options_->scrollstep = ReadNumber(stepField_->text());
    const QString font = fontList_->currentText();
    // An empty text, meaning no entry is selected, keeps the stored font. A saved font that
    // matched no entry therefore survives confirmation.
    if (!font.isEmpty()) options_->font = font.toStdString();
}

void CFeedDispPage::OnCancel() {
    // Applying snapshot_ undoes every change the slots wrote into the working copy. The sample
    // keeps what it shows.
    if (options_) options_->Apply(snapshot_);
}

void CFeedDispPage::OnFontChosen() {
    const QString font = fontList_->currentText();
    if (options_) options_->font = font.toStdString();
    // The strip's fonts have fixed sizes; the face is what changes.
    sample_->SetFontName(font);
    RestartSample();
}

void CFeedDispPage::OnAntialiasChosen(int index) {
    // An index of -1 means no entry and changes nothing.
    if (index < 0) return;
    if (options_) options_->antialiaslevel = index;
    sample_->SetAntialiasLevel(index);
    // The sample is repainted with the new level before RestartSample sets it running from the
    // start.
    sample_->Redraw();
    RestartSample();
}

void CFeedDispPage::OnColourChanged() {
    // The button's stored colour, not the signal's: while the palette is
    // open the signal also reports colours that are only highlighted.
    const quint32 colour = colourButton_->Colour();
    // The COLORREF's bits go into backColor unchanged. The marker kAutomatic, 0xFF000000, becomes
    // -16777216 as an int32.
    if (options_) options_->backColor = static_cast<std::int32_t>(colour);
    sample_->SetBackColor(colour);
}

void CFeedDispPage::OnTimeClicked(bool checked) {
    if (options_) options_->timeBackcolor = checked ? 1 : 0;
}

void CFeedDispPage::OnSiteNameChosen(int index) {
    if (options_) options_->sitenameDisp = index;
    sample_->SetSiteNameDisplay(index != 0);
    // Unlike the font and anti-aliasing slots, this one repaints the sample but does not restart
    // it.
    sample_->Redraw();
}

void CFeedDispPage::TakeSpeed(int speed) {
    // The value is written as received. Range limits come only from the spin and the clamping
    // callback that lead here.
    if (options_) options_->scrollspeed = speed;
    sample_->SetScrollSpeed(speed);
    RestartSample();
}

void CFeedDispPage::TakeStep(int step) {
    if (options_) options_->scrollstep = step;
    // A step of 0 or less still goes into the options but not to the sample, which keeps its last
    // step.
    if (step > 0) sample_->SetScrollStep(step);
    RestartSample();
}

void CFeedDispPage::RestartSample() {
    sample_->StopAnimation();
    sample_->StartAnimation(true);
}
