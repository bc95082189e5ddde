// One lookup in the string table, as the parental gate makes three per opening, in a table of the
// shipped one's shape: three languages with a group of ten short words each.
#include "localisation/MultilanguageStrings.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const char* const kWords[3][10] = {
    {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"},
    {"cero", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"},
    {"zero", "um", "dois", "tres", "quatro", "cinco", "seis", "sete", "oito", "nove"}};

std::string table() {
    std::string json = R"({"laguages": [)";
    for (int lang = 0; lang < 3; ++lang) {
        json += lang ? "," : "";
        json += R"({"stringsGroups": [{"nameID": "numbers", "strings": [)";
        for (int d = 0; d < 10; ++d) json += std::string(d ? ",\"" : "\"") + kWords[lang][d] + "\"";
        json += "]}]}";
    }
    return json + "]}";
}

void BM_GetText(benchmark::State& state) {
    MultilanguageStrings strings(table());
    int digit = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(strings.getText("numbers", digit).data());
        digit = (digit + 1) % 10;
    }
}
BENCHMARK(BM_GetText);

}  // namespace

BENCHMARK_MAIN();
