// Replays inputs through a fuzz program's entry points without libFuzzer: every file named on
// the command line is read and handed to LLVMFuzzerTestOneInput once, after
// LLVMFuzzerInitialize. The sanitizer build runs the seed corpora this way, so a seed that once
// broke a reader keeps it mended without a clang build; `make fuzz` links libFuzzer instead.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  LLVMFuzzerInitialize(&argc, &argv);
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::cerr << "replay: cannot read " << argv[i] << "\n";
      return 2;
    }
    const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    std::cout << "replay: " << argv[i] << " (" << input.size() << " bytes) passed\n";
  }
  return 0;
}
