/*
 * Implements the accessible interface for self-drawn controls. Names fall back to the button text,
 * the value is asked of the control's callback on every query, and the optional press callback
 * serves both the press action and, for popup controls, the show-menu action.
 */
#include "settings/ControlAccessible.h"

#include <QAbstractButton>
#include <QWidget>

ControlAccessible::ControlAccessible(QWidget* widget, QAccessible::Role role, ValueText value,
                                     Press press, bool hasPopup)
    : QAccessibleWidget(widget, role),
      value_(std::move(value)),
      press_(std::move(press)),
      hasPopup_(hasPopup) {}

QString ControlAccessible::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name: {
            QString name = QAccessibleWidget::text(t);  // accessible name, else the buddy label
            if (name.isEmpty())
                if (const auto* button = qobject_cast<const QAbstractButton*>(widget()))
                    name = button->text().remove(QLatin1Char('&'));
            return name;
        }
        case QAccessible::Value:
            return value_ ? value_(widget()) : QString();
        case QAccessible::Description: {
            const QString description = widget()->accessibleDescription();
            if (!description.isEmpty() || !value_) return description;
            const QString value = value_(widget());
            // A button whose value is its own text, with no other name, would otherwise be read
            // twice.
            return value == text(QAccessible::Name) ? QString() : value;  // said once is enough
        }
        default:
            return QAccessibleWidget::text(t);
    }
}

QAccessible::State ControlAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.hasPopup = hasPopup_;
    return s;
}

QStringList ControlAccessible::actionNames() const {
    QStringList names = QAccessibleWidget::actionNames();
    if (press_ && widget()->isEnabled()) {
        // A disabled control lists neither action, and doAction below checks the same conditions.
        names.prepend(pressAction());
        if (hasPopup_) names.append(showMenuAction());
    }
    return names;
}

void ControlAccessible::doAction(const QString& actionName) {
    if (press_ && widget()->isEnabled() &&
        (actionName == pressAction() || (hasPopup_ && actionName == showMenuAction()))) {
        press_(widget());
        return;
    }
    // Other action names, and either of ours on a disabled control, go to the base class.
    QAccessibleWidget::doAction(actionName);
}
