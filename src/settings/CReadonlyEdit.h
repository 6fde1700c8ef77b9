#pragma once

#include <QLineEdit>

// A read-only field whose text stands on white, also when it is disabled.
class CReadonlyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CReadonlyEdit(QWidget* parent = nullptr);
};
