// The benchmark programs' entry point. Google Benchmark's own exits with success even when a case
// skipped with an error, that is when it could not measure what it names; this one fails then,
// and so does the test that runs it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <vector>

namespace {

class ErrorCountingReporter : public benchmark::ConsoleReporter {
public:
    explicit ErrorCountingReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred) ++errors;
        ConsoleReporter::ReportRuns(runs);
    }

    int errors = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    ErrorCountingReporter reporter(::isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                           : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.errors == 0 ? 0 : 1;
}
