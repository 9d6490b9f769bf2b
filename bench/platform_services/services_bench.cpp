// Costs of the services the game calls on the main thread: a durable save of the profile, the
// name check, the signature digest and the table decryption.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/services/crypto.h"
#include "platform/services/prefs.h"
#include "platform/services/regex.h"

namespace {

namespace fs = std::filesystem;

// A profile's worth of changed keys, then one Save (one fsync'd WAL transaction).
void BM_PrefsSaveProfile(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / ("xq_bench_prefs_" + std::to_string(getpid()));
  fs::create_directories(dir);
  {
    plat::PrefsStore store((dir / "prefs.db").string());
    int round = 0;
    for (auto _ : state) {
      ++round;
      for (int k = 0; k < static_cast<int>(state.range(0)); ++k)
        store.SetInt(std::string("key").append(std::to_string(k)), round);
      store.SetString("PalyerName", "玩家[1234]");
      benchmark::DoNotOptimize(store.Save());
    }
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_PrefsSaveProfile)->Arg(1)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_RegexNameCheck(benchmark::State& state) {
  const std::string name = "阿沛·阿旺晋美";
  for (auto _ : state)
    benchmark::DoNotOptimize(
        plat::RegexIsMatch(name, "^[\\u4e00-\\u9fa5]+[·•][\\u4e00-\\u9fa5]+$"));
}
BENCHMARK(BM_RegexNameCheck);

void BM_Md5Signature(benchmark::State& state) {
  const std::string text = "张三110101199003071234_0123456789abcdef";
  for (auto _ : state) benchmark::DoNotOptimize(plat::Md5Hex(text));
}
BENCHMARK(BM_Md5Signature);

// What one stored real-name digest costs the player once, and a searcher every guess: the cost
// the real-name digest uses (N = 2^16, r = 8: 64 MiB).
void BM_ScryptRealNameDigest(benchmark::State& state) {
  const std::string number = std::string("number") + '\0' + "110101199003071234";
  const plat::Bytes salt(32, 5);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        plat::Scrypt(plat::AsBytes(number), salt, {.N = 1 << 16, .r = 8, .p = 1}, 32));
}
BENCHMARK(BM_ScryptRealNameDigest)->Unit(benchmark::kMillisecond);

void BM_AesDecryptTable(benchmark::State& state) {
  const plat::Bytes key(16, 7), iv(16, 9);
  const std::string table(static_cast<size_t>(state.range(0)), '1');
  const plat::Bytes cipher = plat::AesCbcEncrypt(key, iv, plat::AsBytes(table)).value();
  for (auto _ : state) benchmark::DoNotOptimize(plat::AesCbcDecrypt(key, iv, cipher));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AesDecryptTable)->Arg(4096)->Arg(1 << 20);

}  // namespace
