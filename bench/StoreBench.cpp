// Progress store writes and reads per second: the SQLite file store (each write synced to
// disk before it returns) beside the memory store, in a temp folder ($TMPDIR decides which disk).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "apps/wheelie/ProgressFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/Store.hpp"

namespace {

namespace fs = std::filesystem;

class TempStore {
public:
    TempStore() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("wheelie-bench-" + std::to_string(rd()));
        fs::create_directories(dir_);
        log_.setEcho(true);
    }
    ~TempStore() {
        store.reset();
        fs::remove_all(dir_);
    }
    std::unique_ptr<engine::Store>& open() {
        return store = engine::openSqliteStore((dir_ / "progress.db").string(), log_);
    }
    std::unique_ptr<engine::Store> store;

private:
    fs::path dir_;
    engine::Log log_;
};

// Keys as the game builds them ("6969positionx12", "mopo7turbo").
std::vector<std::string> gameKeys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back(std::string(i % 2 ? "6969positionx" : "mopo").append(std::to_string(i)));
    return keys;
}

void fill(engine::Store& s, const std::vector<std::string>& keys) {
    std::vector<engine::StoreEntry> all;
    for (size_t i = 0; i < keys.size(); ++i)
        all.push_back({keys[i], engine::ValueKind::Int, static_cast<int>(i), 0, {}});
    s.replaceAll(all);
}

std::unique_ptr<engine::Store> makeStore(bool sqlite, TempStore& t) {
    return sqlite ? std::move(t.open()) : engine::makeMemoryStore();
}

// A payout: a new value for a key that exists, written through to the disk.
void BM_SetInt(benchmark::State& state) {
    TempStore t;
    auto s = makeStore(state.range(0), t);
    auto keys = gameKeys(1000);
    fill(*s, keys);
    int v = 0;
    for (auto _ : state) {
        ++v;
        s->setInt(keys[static_cast<size_t>(v) % keys.size()], v + 1000000);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) ? "sqlite" : "memory");
}
// Wall time: the fsync is the cost, and it is not spent on this CPU.
BENCHMARK(BM_SetInt)->Arg(1)->Arg(0)->UseRealTime();

void BM_SetFloat(benchmark::State& state) {
    TempStore t;
    auto s = makeStore(state.range(0), t);
    auto keys = gameKeys(1000);
    float v = 0;
    for (auto _ : state) {
        v += 1.0f;
        s->setFloat(keys[static_cast<size_t>(v) % keys.size()], v);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) ? "sqlite" : "memory");
}
BENCHMARK(BM_SetFloat)->Arg(1)->Arg(0)->UseRealTime();

// Payouts one after another, each on the disk (synchronous FULL in WAL) before the next: the
// rate, and the latency a frame sees when it pays, as percentiles over every write.
void BM_WriteLatency(benchmark::State& state) {
    TempStore t;
    auto& s = t.open();
    auto keys = gameKeys(1000);
    fill(*s, keys);
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int v = 0;
    using clock = std::chrono::steady_clock;
    for (auto _ : state) {
        ++v;
        auto t0 = clock::now();
        s->setInt(keys[static_cast<size_t>(v) % keys.size()], v);
        micros.push_back(std::chrono::duration<double, std::micro>(clock::now() - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteLatency)->UseRealTime()->MinTime(3.0);

// The text of an exported store with `n` keys of all three kinds, out of key order.
std::string progressText(int n) {
    std::vector<engine::StoreEntry> entries;
    entries.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int k = static_cast<int>((static_cast<long long>(i) * 7919) % n);
        engine::StoreEntry e;
        e.key = std::string("6969positionx").append(std::to_string(k));
        e.kind = k % 3 == 0   ? engine::ValueKind::Int
                 : k % 3 == 1 ? engine::ValueKind::Float
                              : engine::ValueKind::String;
        e.i = k;
        e.f = static_cast<float>(k) + 0.5f;
        if (e.kind == engine::ValueKind::String) e.s = std::string("v").append(std::to_string(k));
        entries.push_back(std::move(e));
    }
    std::string text, error;
    wheelie::progressToJson(entries, text, error);
    return text;
}

// `progress import` of a million keys: the file read into entries, then into the store in one
// transaction; each phase and the whole.
void BM_ImportMillion(benchmark::State& state) {
    const std::string text = progressText(1000000);
    using clock = std::chrono::steady_clock;
    double parse = 0, store = 0;
    for (auto _ : state) {
        TempStore t;
        auto& s = t.open();
        auto t0 = clock::now();
        std::vector<engine::StoreEntry> entries;
        std::string error;
        if (!wheelie::progressFromJson(text, entries, error)) state.SkipWithError(error.c_str());
        auto t1 = clock::now();
        if (!s->replaceAll(entries)) state.SkipWithError("replaceAll failed");
        auto t2 = clock::now();
        parse += std::chrono::duration<double>(t1 - t0).count();
        store += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["parse_s"] = parse / static_cast<double>(state.iterations());
    state.counters["store_s"] = store / static_cast<double>(state.iterations());
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_ImportMillion)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

// The same value again, as a record check that did not beat the record: no disk work.
void BM_SetIntUnchanged(benchmark::State& state) {
    TempStore t;
    auto s = makeStore(true, t);
    s->setInt("coins", 5);
    for (auto _ : state) s->setInt("coins", 5);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntUnchanged);

void BM_GetInt(benchmark::State& state) {
    TempStore t;
    auto s = makeStore(state.range(0), t);
    auto keys = gameKeys(1000);
    fill(*s, keys);
    size_t i = 0;
    long sum = 0;
    for (auto _ : state) {
        sum += s->getInt(keys[i]);
        i = (i + 1) % keys.size();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) ? "sqlite" : "memory");
}
BENCHMARK(BM_GetInt)->Arg(1)->Arg(0);

void BM_HasKeyMissing(benchmark::State& state) {
    TempStore t;
    auto s = makeStore(true, t);
    fill(*s, gameKeys(1000));
    for (auto _ : state) benchmark::DoNotOptimize(s->hasKey("chasee5"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HasKeyMissing);

// Opening a profile with `range` keys: the cost at game start.
void BM_Open(benchmark::State& state) {
    TempStore t;
    fill(*t.open(), gameKeys(static_cast<int>(state.range(0))));
    t.store.reset();
    for (auto _ : state) {
        t.open();
        t.store.reset();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Open)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// An import of `range` keys in one transaction.
void BM_ReplaceAll(benchmark::State& state) {
    TempStore t;
    auto& s = t.open();
    auto keys = gameKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) fill(*s, keys);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReplaceAll)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
