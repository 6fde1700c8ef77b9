#pragma once

#include "settings/COptionPage.h"
#include "storage/TickerOption.h"

class CBrowseButton;
class QCheckBox;
class QLineEdit;
class QSpinBox;

// The update-check page: the minutes between update checks and the sound
// played on news. It edits the options working copy it is given (may be null).
class CUpdateChkPage : public COptionPage {
    Q_OBJECT
public:
    static constexpr int kIntervalMin = 15;
    // 90, although the label after the field says 99.
    static constexpr int kIntervalMax = 90;
    static inline const QString kNoSoundCaption =
        QString::fromUtf8("<サウンドファイルを選択して下さい>");

    explicit CUpdateChkPage(TickerOption* options, QWidget* parent = nullptr);

    // The sound path a caption stands for: none for the placeholder.
    static bool IsSoundPath(const QString& caption) { return caption != kNoSoundCaption; }

    QLineEdit* IntervalField() const { return intervalField_; }
    QSpinBox* IntervalSpin() const { return intervalSpin_; }
    CBrowseButton* SoundButton() const { return soundButton_; }
    QCheckBox* SoundCheck() const { return soundCheck_; }

protected:
    void OnInitialise() override;
    void OnConfirm() override;
    void OnCancel() override;

private:
    void TakeInterval(int minutes);

    TickerOption* options_;
    TickerOption snapshot_;
    CBrowseButton* soundButton_;
    QLineEdit* intervalField_;
    QSpinBox* intervalSpin_;
    QCheckBox* soundCheck_;
};
