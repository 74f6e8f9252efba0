#pragma once
// A reporter that also keeps each benchmark's real and CPU time per iteration and its user
// counters, so that a program can print its figures as ratios to the baselines of the same run.
// Header only.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class RatioReporter : public benchmark::BenchmarkReporter {
public:
    // Everything is shown by the reporter --benchmark_format asks for (console by default), so
    // that --benchmark_format=json gives JSON; the programs print their verdicts to standard
    // error, which keeps that output parseable.
    RatioReporter() : m_display(benchmark::CreateDefaultDisplayReporter()) {}

    bool ReportContext(const Context& context) override
    {
        m_display->SetOutputStream(&GetOutputStream());
        m_display->SetErrorStream(&GetErrorStream());
        return m_display->ReportContext(context);
    }

    void Finalize() override { m_display->Finalize(); }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                m_seconds[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
                m_cpuSeconds[run.benchmark_name()] = run.cpu_accumulated_time / static_cast<double>(run.iterations);
                for (const auto& [counter, value] : run.counters)
                    m_counters[run.benchmark_name() + ':' + counter] = value.value;
            }
        }
        m_display->ReportRuns(runs);
    }

    // Seconds per iteration of the benchmark; 0 when it did not run.
    double Seconds(const std::string& name) const { return Find(m_seconds, name); }

    // CPU seconds per iteration of the benchmark's thread; 0 when it did not run.
    double CpuSeconds(const std::string& name) const { return Find(m_cpuSeconds, name); }

    // The benchmark's user counter as reported (rates already divided by time); 0 when absent.
    double Counter(const std::string& name, const std::string& counter) const
    {
        return Find(m_counters, name + ':' + counter);
    }

private:
    static double Find(const std::map<std::string, double>& figures, const std::string& key)
    {
        const auto found = figures.find(key);
        return found == figures.end() ? 0.0 : found->second;
    }

    std::unique_ptr<benchmark::BenchmarkReporter> m_display;
    std::map<std::string, double> m_seconds;
    std::map<std::string, double> m_cpuSeconds;
    std::map<std::string, double> m_counters;
};
