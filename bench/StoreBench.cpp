// Progress store writes and reads per second: the SQLite file store (each write synced to
// disk before it returns) beside the memory store, in a temp folder ($TMPDIR decides which disk).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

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
    std::unique_ptr<engine::Store>& open() { return store = engine::openSqliteStore((dir_ / "progress.db").string(), log_); }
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
    for (size_t i = 0; i < keys.size(); ++i) all.push_back({keys[i], engine::ValueKind::Int, static_cast<int>(i), 0, {}});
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
BENCHMARK(BM_ReplaceAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
