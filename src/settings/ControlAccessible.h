#pragma once

#include <QAccessibleWidget>
#include <QString>
#include <QStringList>
#include <functional>

// The accessible side of a self-drawn control: a role, a value worked out
// by the control, and optionally a press action. The name comes from the
// accessible name, else from a label whose buddy the control is, else from
// the button text. The value is also the description unless one is set, as
// screen readers on AT-SPI speak descriptions but not a button's value.
class ControlAccessible : public QAccessibleWidget {
public:
    using ValueText = std::function<QString(QWidget*)>;
    using Press = std::function<void(QWidget*)>;

    ControlAccessible(QWidget* widget, QAccessible::Role role, ValueText value, Press press = {},
                      bool hasPopup = false);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    ValueText value_;
    Press press_;
    bool hasPopup_;
};
