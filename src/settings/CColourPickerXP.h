#pragma once

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <functional>
#include <optional>

#include "settings/ColourTable.h"

class CColourPalette;

// A button that shows a colour and drops down a palette of 40 colours with
// "Automatic" above and "More Colors..." below. Colours are COLORREF
// (0x00BBGGRR); "Automatic" is stored as the marker 0xFF000000 and shown in
// the default colour. A click, Down or F4 opens the palette below the
// button. The signals carry the colour picker's notifications, in this
// order when a palette ends: closeUp, then selectionEndOk or
// selectionEndCancel, then selectionChanged when the colour changed.
class CColourPickerXP : public QPushButton {
    Q_OBJECT
public:
    static constexpr quint32 kAutomatic = ColourTable::kAutomatic;

    // Runs the full colour dialog for the current colour; nothing when it was
    // cancelled. Replaceable so that tests need no modal dialog.
    using ColourDialog = std::function<std::optional<quint32>(quint32 current, QWidget* parent)>;

    explicit CColourPickerXP(QWidget* parent = nullptr);
    ~CColourPickerXP() override;

    // The stored colour (the marker for "Automatic"); setting repaints.
    void SetColour(quint32 colour);
    quint32 Colour() const { return colour_; }
    // The colour shown: the default colour in place of the marker.
    quint32 DisplayedColour() const;
    quint32 DefaultColour() const { return defaultColour_; }
    void SetDefaultColour(quint32 colour);
    void SetDefaultText(const QString& text) { defaultText_ = text; }
    void SetCustomText(const QString& text) { customText_ = text; }
    // When on, the button's colour follows the highlight in the palette.
    void SetTrackSelection(bool on) { trackSelection_ = on; }
    bool TrackSelection() const { return trackSelection_; }
    void SetColourDialog(ColourDialog dialog) { colourDialog_ = std::move(dialog); }

    void OpenPalette();
    // The open palette, or null.
    CColourPalette* Palette() const;

    // What a screen reader says for the stored colour.
    QString ValueText() const;

    QSize sizeHint() const override;

signals:
    void selectionChanged(quint32 colour);  // highlight moved; or a new colour chosen
    void dropDown(quint32 colour);          // the palette opened
    void closeUp();                         // the palette closed
    void selectionEndOk(quint32 colour);
    void selectionEndCancel(quint32 previous);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnHighlight(int box);
    void OnChosen(int box);
    void Finish(std::optional<quint32> chosen);
    void ClosePalette();

    quint32 colour_ = kAutomatic;
    quint32 defaultColour_;
    quint32 previous_ = kAutomatic;  // the colour when the palette opened
    QString defaultText_ = QStringLiteral("Automatic");
    QString customText_ = QStringLiteral("More Colors...");
    bool trackSelection_ = false;
    ColourDialog colourDialog_;
    QPointer<CColourPalette> palette_;
};
