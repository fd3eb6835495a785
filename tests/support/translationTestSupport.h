// The programs' English translation installed for the length of a test, as an English
// locale installs it at start-up.
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include "startup/localQtTranslations.h"

namespace translationTest {

struct english {
    QTranslator* translator = localTranslationsInstall(QLocale(QLocale::English, QLocale::UnitedStates));
    english() { EXPECT_NE(translator, nullptr) << "lumra_en.qm is not among the resources"; }
    ~english()
    {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    english(const english&) = delete;
    english& operator=(const english&) = delete;
};

} // namespace translationTest
