#pragma once

#include <QStringList>
#include <array>
#include <cstdint>

#include "settings/COptionPage.h"
#include "storage/TickerOption.h"

class QCheckBox;
class QComboBox;

// The general page: start-up registration, the update check after the
// favourites change, the weather area and the zodiac signs of the fortune
// feed. It edits the options working copy it is given (may be null) and
// keeps no snapshot: it has nothing to take back on Cancel.
class CWholeOptionPage : public COptionPage {
    Q_OBJECT
public:
    static constexpr int kZodiacCount = 12;

    explicit CWholeOptionPage(TickerOption* options, QWidget* parent = nullptr);

    // The weather list's entries, in order.
    static QStringList WeatherAreas();
    // `disp-fortune` for the checked zodiac boxes (bit i for sign i).
    static std::int32_t FortuneMask(const std::array<bool, kZodiacCount>& checked);

    QCheckBox* StartupCheck() const { return startupCheck_; }
    QCheckBox* AddUpCheck() const { return addUpCheck_; }
    QComboBox* WeatherList() const { return weatherList_; }
    QCheckBox* ZodiacCheck(int sign) const { return zodiacChecks_[sign]; }
    QCheckBox* NoBannerCheck() const { return noBannerCheck_; }
    QCheckBox* NoZenkocomCheck() const { return noZenkocomCheck_; }

protected:
    void OnInitialise() override;
    void OnConfirm() override;

private:
    // A check box whose clicks write 1 or 0 into `field` at once.
    QCheckBox* MakeFlagCheck(const char* text, std::int32_t TickerOption::*field);

    TickerOption* options_;
    QCheckBox* startupCheck_;
    QCheckBox* addUpCheck_;
    QComboBox* weatherList_;
    std::array<QCheckBox*, kZodiacCount> zodiacChecks_{};
    QCheckBox* noBannerCheck_;
    QCheckBox* noZenkocomCheck_;
};
