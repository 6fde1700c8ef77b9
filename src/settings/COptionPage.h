#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLineEdit;
class QSpinBox;

// One page of the option sheet. The sheet drives the life cycle: a page is
// initialised once, the first time it is shown, and activated and
// deactivated on every change of tab; Confirm (OK) and Cancel reach only
// pages that were initialised, so a page the user never opened leaves
// everything it edits alone. Subclasses fill in the On... hooks.
class COptionPage : public QWidget {
    Q_OBJECT
public:
    explicit COptionPage(const QString& caption, QWidget* parent = nullptr);

    // The tab's caption.
    const QString& Caption() const { return caption_; }
    bool IsInitialised() const { return initialised_; }
    bool IsActive() const { return active_; }

    // Initialises the page when it is shown for the first time, then
    // activates it. Nothing when it is active already.
    void Activate();
    // Nothing when the page is not active.
    void Deactivate();
    // Both do nothing for a page that was never initialised.
    void Confirm();
    void Cancel();

    // The number in a field: its leading decimal digits, 0 when there are
    // none; saturates instead of overflowing.
    static int ReadNumber(const QString& text);
    static int ClampToRange(int value, int minimum, int maximum);
    // The first entry that begins with `prefix`, regardless of letter case;
    // -1 when none does.
    static int FindPrefix(const QStringList& entries, const QString& prefix);

protected:
    virtual void OnInitialise() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnConfirm() {}
    virtual void OnCancel() {}

    // A field that takes digits only.
    static QLineEdit* MakeNumberField(QWidget* parent);
    // `spin` becomes the step buttons of `field`: range [minimum, maximum],
    // position `minimum`, and every move written into the field as decimal
    // text. Up and Down in the field move the spin. Enter in the field is
    // consumed (it never reaches the sheet's default button) and runs `onEnter`.
    void BindNumberField(QLineEdit* field, QSpinBox* spin, int minimum, int maximum,
                         std::function<void()> onEnter);
    // Sets the spin's position without reporting a move, and writes it into the field.
    static void SetSpinPosition(QLineEdit* field, QSpinBox* spin, int position);
    // Enter in a number field: the field's number kept within the spin's
    // range becomes the spin's position and the field's text, which is then
    // selected as a whole. Returns that number.
    static int ClampNumberField(QLineEdit* field, QSpinBox* spin);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding {
        QSpinBox* spin = nullptr;
        std::function<void()> onEnter;
    };

    QString caption_;
    bool initialised_ = false;
    bool active_ = false;
    QHash<QObject*, Binding> numberFields_;
};
