#pragma once

#include <QApplication>
#include <QString>
#include <QtTest>

// Points HOME and the XDG folders at a fresh temporary folder, so that widget
// tests never read or write the user's real files, and sends every HTTP
// request to a closed local port. Call before QApplication.
QString PrepareUiTestEnvironment();

// main() for a widget test class: a private home, then the QtTest run.
#define RSSSCRODA_UI_TEST_MAIN(TestClass)          \
    int main(int argc, char** argv) {              \
        PrepareUiTestEnvironment();                \
        QApplication app(argc, argv);              \
        app.setQuitOnLastWindowClosed(false);      \
        TestClass test;                            \
        return QTest::qExec(&test, argc, argv);    \
    }
