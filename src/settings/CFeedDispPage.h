#pragma once

#include <cstdint>

#include "settings/COptionPage.h"
#include "storage/TickerOption.h"

class CColourPickerXP;
class CFontCombo;
class CScrollStaticRev2;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

// The display page: font, anti-aliasing, background colour, site names,
// speed and step of the strip, with a live sample strip that shows every
// change at once. It edits the options working copy it is given (may be
// null: then only the sample follows the controls).
class CFeedDispPage : public COptionPage {
    Q_OBJECT
public:
    static constexpr int kSpeedMin = 15;
    static constexpr int kSpeedMax = 60;
    static constexpr int kStepMin = 1;
    static constexpr int kStepMax = 5;
    static constexpr int kSampleHeight = 41;
    static constexpr std::uint32_t kSampleInfoColour = 0x404040;

    explicit CFeedDispPage(TickerOption* options, QWidget* parent = nullptr);

    // The font-size entry for a size in tenths of a point (8.0 is entry 0).
    static int FontSizeIndex(int fontSizeTenths) { return (fontSizeTenths - 80) / 10; }

    CFontCombo* FontList() const { return fontList_; }
    QComboBox* FontSizeList() const { return fontSizeList_; }
    QComboBox* AntialiasList() const { return antialiasList_; }
    CColourPickerXP* ColourButton() const { return colourButton_; }
    QCheckBox* TimeCheck() const { return timeCheck_; }
    QComboBox* SiteNameList() const { return siteNameList_; }
    QLineEdit* SpeedField() const { return speedField_; }
    QLineEdit* StepField() const { return stepField_; }
    QSpinBox* SpeedSpin() const { return speedSpin_; }
    QSpinBox* StepSpin() const { return stepSpin_; }
    CScrollStaticRev2* Sample() const { return sample_; }

protected:
    void OnInitialise() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnConfirm() override;
    void OnCancel() override;

private:
    void OnFontChosen();
    void OnAntialiasChosen(int index);
    void OnColourChanged();
    void OnTimeClicked(bool checked);
    void OnSiteNameChosen(int index);
    void TakeSpeed(int speed);
    void TakeStep(int step);
    // Stops the sample and, with a speed, runs it again from the start.
    void RestartSample();

    TickerOption* options_;
    TickerOption snapshot_;
    CFontCombo* fontList_;
    QComboBox* fontSizeList_;
    QComboBox* antialiasList_;
    CColourPickerXP* colourButton_;
    QCheckBox* timeCheck_;
    QComboBox* siteNameList_;
    QLineEdit* speedField_;
    QLineEdit* stepField_;
    QSpinBox* speedSpin_;
    QSpinBox* stepSpin_;
    CScrollStaticRev2* sample_;
};
