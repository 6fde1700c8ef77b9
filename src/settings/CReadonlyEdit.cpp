/*
 * Makes the line edit read-only and paints its base white in the active, inactive and disabled
 * colour groups.
 */
#include "settings/CReadonlyEdit.h"

CReadonlyEdit::CReadonlyEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    QPalette colours = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::Base, Qt::white);
    setPalette(colours);
}
