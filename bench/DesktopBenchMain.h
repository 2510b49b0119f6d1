#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>

// The main of a benchmark that opens the session's desktop: GNOME's talks to the compositor
// through Qt's D-Bus, which wants an application object.
#define VELMOR_DESKTOP_BENCHMARK_MAIN()                               \
  int main(int argc, char** argv) {                                   \
    QCoreApplication app(argc, argv);                                 \
    benchmark::Initialize(&argc, argv);                               \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    benchmark::RunSpecifiedBenchmarks();                              \
    benchmark::Shutdown();                                            \
    return 0;                                                         \
  }
