/*
 * Builds the general page and carries values between its widgets and the borrowed options copy.
 * The four flag boxes write 1 or 0 into their field the moment they are clicked. The weather area
 * and the zodiac mask are read from the widgets only in OnConfirm. OnInitialise fills every widget
 * from the options, and with null options nothing is read or written.
 */
#include "settings/CWholeOptionPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "session/InfoFilters.h"

namespace {

// Twelve signs in four columns make three rows; sign 5 goes to row 1, column 1.
constexpr int kZodiacColumns = 4;

QString FromView(std::string_view text) {
    // The size is passed because a string_view need not end in a terminator.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CWholeOptionPage::CWholeOptionPage(TickerOption* options, QWidget* parent)
    : COptionPage(QString::fromUtf8("その他オプション"), parent), options_(options) {
    // The product name holds the only Latin letter of the page's texts, so
    // it carries the page's one mnemonic without changing the text.
    startupCheck_ = MakeFlagCheck("&RssFlinderをスタートアップに登録", &TickerOption::startup);
    addUpCheck_ =
        MakeFlagCheck("お気に入り更新時に更新チェックを実行する", &TickerOption::addupcheck);

    weatherList_ = new QComboBox(this);
    weatherList_->addItems(WeatherAreas());
    weatherList_->setCurrentIndex(-1);  // nothing chosen until the page is initialised
    auto* weatherLabel = new QLabel(QString::fromUtf8("表示する天気予報の地域"), this);
    weatherLabel->setBuddy(weatherList_);
    weatherList_->setAccessibleName(weatherLabel->text());

    auto* zodiacGroup = new QGroupBox(QString::fromUtf8("表示する星占い"), this);
    auto* zodiacGrid = new QGridLayout(zodiacGroup);
    for (int sign = 0; sign < kZodiacCount; ++sign) {
        zodiacChecks_[sign] = new QCheckBox(FromView(kZodiacSignNames[sign]), zodiacGroup);
        zodiacGrid->addWidget(zodiacChecks_[sign], sign / kZodiacColumns, sign % kZodiacColumns);
    }

    // Never shown: the banner switch and the removable default news feed
    // are edited in the working copy only.
    noBannerCheck_ = MakeFlagCheck("バナー表示を無効にする", &TickerOption::nobanner);
    noZenkocomCheck_ =
        MakeFlagCheck("標準のニュースフィードを削除できるようにする", &TickerOption::nozenkocom);
    // Disabled as well as hidden, so neither focus nor a click can reach them; OnInitialise still
    // loads their values.
    for (QCheckBox* hidden : {noBannerCheck_, noZenkocomCheck_}) {
        hidden->setEnabled(false);
        hidden->hide();
    }

    auto* weatherRow = new QHBoxLayout;
    weatherRow->addWidget(weatherLabel);
    weatherRow->addWidget(weatherList_);
    weatherRow->addStretch();

    auto* page = new QVBoxLayout(this);
    page->addWidget(startupCheck_);
    page->addWidget(addUpCheck_);
    page->addLayout(weatherRow);
    page->addWidget(zodiacGroup);
    page->addWidget(noBannerCheck_);
    page->addWidget(noZenkocomCheck_);
    page->addStretch();
}

QStringList CWholeOptionPage::WeatherAreas() {
    QStringList areas;
    // The order fixes each area's index in the weather list.
    for (const char* area : {"全地域", "札幌", "仙台", "東京", "新潟", "名古屋", "大阪", "広島",
                             "高松", "福岡", "鹿児島", "那覇"})
        areas << QString::fromUtf8(area);
    return areas;
}

std::int32_t CWholeOptionPage::FortuneMask(const std::array<bool, kZodiacCount>& checked) {
    std::int32_t mask = 0;
    for (int sign = 0; sign < kZodiacCount; ++sign)
        if (checked[sign]) mask |= std::int32_t{1} << sign;
    return mask;
}

QCheckBox* CWholeOptionPage::MakeFlagCheck(const char* text, std::int32_t TickerOption::*field) {
    auto* check = new QCheckBox(QString::fromUtf8(text), this);
    // clicked is emitted on user action but not on setChecked, so the filling in OnInitialise
    // writes nothing back into the options.
    connect(check, &QCheckBox::clicked, this, [this, field](bool checked) {
        if (options_) options_->*field = checked ? 1 : 0;
    });
    return check;
}

void CWholeOptionPage::OnInitialise() {
    // Without options every widget keeps what the constructor set, so the weather list shows no
    // entry.
    if (!options_) return;
    const TickerOption& o = *options_;
    startupCheck_->setChecked(o.startup != 0);
    addUpCheck_->setChecked(o.addupcheck != 0);
    noBannerCheck_->setChecked(o.nobanner != 0);
    noZenkocomCheck_->setChecked(o.nozenkocom != 0);
    weatherList_->setCurrentIndex(
        FindPrefix(WeatherAreas(), QString::fromStdString(o.weatherArea)));
    for (int sign = 0; sign < kZodiacCount; ++sign)
        zodiacChecks_[sign]->setChecked((o.dispFortune >> sign) & 1);
}

void CWholeOptionPage::OnConfirm() {
    if (!options_) return;
    // Index -1 means no area is chosen; the stored area is then left as it was instead of being
    // replaced with empty text.
    if (weatherList_->currentIndex() >= 0)
        options_->weatherArea = weatherList_->currentText().toStdString();
    std::array<bool, kZodiacCount> checked{};
    for (int sign = 0; sign < kZodiacCount; ++sign)
        checked[sign] = zodiacChecks_[sign]->isChecked();
    options_->dispFortune = FortuneMask(checked);
}
