/*
 * Carries the life cycle that every option page shares, guarded by the initialised_ and active_
 * flags, and pairs number fields with spin boxes. BindNumberField hides a spin's text part, sizes
 * the spin to its arrows, and records the field with its spin and Enter action in numberFields_.
 * The page's eventFilter then turns Return, Up and Down in that field into the action or a spin
 * step, and each move of the spin writes the field's text.
 */
#include "settings/COptionPage.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <limits>

COptionPage::COptionPage(const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(caption) {
    setAccessibleName(caption);
}

void COptionPage::Activate() {
    if (active_) return;
    // The first activation initialises before OnActivate is called, so subclasses may rely on
    // OnInitialise having run.
    if (!initialised_) {
        initialised_ = true;
        OnInitialise();
    }
    active_ = true;
    OnActivate();
}

void COptionPage::Deactivate() {
    if (!active_) return;
    active_ = false;
    OnDeactivate();
}

void COptionPage::Confirm() {
    // Confirm and Cancel do not check active_; the sheet deactivates its pages before calling
    // them.
    if (initialised_) OnConfirm();
}

void COptionPage::Cancel() {
    if (initialised_) OnCancel();
}

int COptionPage::ReadNumber(const QString& text) {
    constexpr int kMax = std::numeric_limits<int>::max();
    int value = 0;
    for (const QChar c : text) {
        // Reading stops at the first non-digit: "12a3" gives 12, while "-5" and "" give 0.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        const int digit = c.unicode() - '0';
        // Saturates when value * 10 + digit would pass INT_MAX. At 214748364 with digit 8,
        // (2147483647 - 8) / 10 is 214748363, so kMax is returned; with digit 7 the result still
        // fits exactly.
        if (value > (kMax - digit) / 10) return kMax;
        value = value * 10 + digit;
    }
    return value;
}

int COptionPage::ClampToRange(int value, int minimum, int maximum) {
    // std::clamp requires that minimum is not greater than maximum.
    return std::clamp(value, minimum, maximum);
}

int COptionPage::FindPrefix(const QStringList& entries, const QString& prefix) {
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].startsWith(prefix, Qt::CaseInsensitive)) return i;
    return -1;
}

QLineEdit* COptionPage::MakeNumberField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    // Room for three digits; the field does not grow with the page.
    const int digits = field->fontMetrics().horizontalAdvance(QStringLiteral("0000"));
    field->setFixedWidth(digits + 2 * field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                         8);
    return field;
}

void COptionPage::BindNumberField(QLineEdit* field, QSpinBox* spin, int minimum, int maximum,
                                  std::function<void()> onEnter) {
    spin->setRange(minimum, maximum);
    // The spin shows only its arrows: the field beside it holds the number,
    // and the field's Up and Down keys move the spin.
    if (auto* inner = spin->findChild<QLineEdit*>()) inner->hide();
    spin->setFocusPolicy(Qt::NoFocus);
    spin->setKeyboardTracking(false);
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    // Lays out a 100-pixel-wide spin box at the field's height. The spin is then cut to the part
    // right of the up arrow's left edge; for example, it is 17 pixels wide when that arrow starts
    // at 83.
    option.rect = QRect(0, 0, 100, field->sizeHint().height());
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
    option.frame = true;
    const QRect up =
        spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin);
    spin->setFixedSize(option.rect.width() - up.left(), option.rect.height());
    if (spin->accessibleName().isEmpty()) spin->setAccessibleName(field->accessibleName());

    connect(spin, &QSpinBox::valueChanged, field,
            [field](int value) { field->setText(QString::number(value)); });
    // Binding the same field again replaces its entry.
    numberFields_.insert(field, Binding{spin, std::move(onEnter)});
    field->installEventFilter(this);
    SetSpinPosition(field, spin, minimum);
}

void COptionPage::SetSpinPosition(QLineEdit* field, QSpinBox* spin, int position) {
    {
        const QSignalBlocker quiet(spin);
        // The signal is blocked, so the text is written from value(), which the spin has already
        // clamped: 500 in a 0 to 300 spin writes 300.
        spin->setValue(position);
    }
    field->setText(QString::number(spin->value()));
}

int COptionPage::ClampNumberField(QLineEdit* field, QSpinBox* spin) {
    const int value = ClampToRange(ReadNumber(field->text()), spin->minimum(), spin->maximum());
    SetSpinPosition(field, spin, value);
    field->selectAll();  // also scrolls the text into view
    return value;
}

bool COptionPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto found = numberFields_.constFind(watched);
        if (found != numberFields_.cend()) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
                case Qt::Key_Return:
                case Qt::Key_Enter:
                    if (found->onEnter) found->onEnter();
                    return true;  // consumed: Enter here never closes the sheet
                case Qt::Key_Up:
                    found->spin->stepUp();
                    return true;
                case Qt::Key_Down:
                    found->spin->stepDown();
                    return true;
                default:
                    break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
