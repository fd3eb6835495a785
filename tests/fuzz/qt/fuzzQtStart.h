// Start of the Qt fuzz targets, once from LLVMFuzzerInitialize: an offscreen QApplication,
// no file access for DO and MODIFY, standard output silenced (trace lines are not wanted),
// the layer install given, then the global context.
#pragma once
#include <QApplication>
#include <iostream>

#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"

inline void fuzzQtStart(int* argc, char*** argv, void (*install)() = nullptr)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    localInterpretatorUTF8::fileAccessEnabled = false;
    std::cout.setstate(std::ios::badbit);
    if (install != nullptr) install();
    new localContextUTF8();
}
