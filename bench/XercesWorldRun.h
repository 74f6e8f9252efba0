#pragma once
// Runs a program's benchmarks inside one `World` (what they all work on, reached through a
// global pointer), with Xerces-C initialised around it as the console's main does (the band and
// channel definitions are XML). Header only.

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <xercesc/util/PlatformUtils.hpp>

template <typename World>
void RunBenchmarksInWorld(World*& current, RatioReporter& reporter)
{
    xercesc::XMLPlatformUtils::Initialize();
    {
        World world;
        current = &world;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        current = nullptr;
    }
    xercesc::XMLPlatformUtils::Terminate();
}
