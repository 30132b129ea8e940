// A million names inserted into SQLite as a program does it: one prepared
// INSERT, a name bound and stepped a row, one transaction. Plain names
// against names with the generated code column of libqorvane_sqlite, and a
// stored column of SQLite's own for what any such column costs.
#include "bench/Corpus.h"
#include <qorvane/CodePage936.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace qorvane::bench {
namespace {

constexpr std::size_t kNames = 1000000;

const std::vector<std::string>& Utf8Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> utf8;
    for (const std::string& gbk : ShortNames(kNames))
      utf8.push_back(Utf8FromGbk(gbk));
    return utf8;
  }();
  return names;
}

void Execute(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql, error);
    std::exit(1);
  }
}

// A database file in a fresh temporary folder, with the extension loaded.
struct Database {
  std::string folder;
  sqlite3* db = nullptr;

  Database() {
    char name[] = "/tmp/qorvane-sqlite-bench-XXXXXX";
    folder = mkdtemp(name);
    if (sqlite3_open((folder + "/bench.db").c_str(), &db) != SQLITE_OK)
      std::exit(1);
    sqlite3_enable_load_extension(db, 1);
    char* error = nullptr;
    if (sqlite3_load_extension(db, QORVANE_SQLITE_EXTENSION, nullptr, &error) !=
        SQLITE_OK) {
      std::fprintf(stderr, "%s\n", error);
      std::exit(1);
    }
  }
  ~Database() {
    sqlite3_close(db);
    std::remove((folder + "/bench.db").c_str());
    std::remove(folder.c_str());
  }
};

void BM_SqliteInsert(benchmark::State& state, const char* table) {
  const std::vector<std::string>& names = Utf8Names();
  Database database;
  for (auto _ : state) {
    state.PauseTiming();
    Execute(database.db, "DROP TABLE IF EXISTS goods");
    Execute(database.db, table);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(database.db, "INSERT INTO goods (name) VALUES (?)", -1,
                       &insert, nullptr);
    state.ResumeTiming();
    Execute(database.db, "BEGIN");
    for (const std::string& name : names) {
      sqlite3_bind_text(insert, 1, name.data(), static_cast<int>(name.size()),
                        SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE)
        std::exit(1);
      sqlite3_reset(insert);
    }
    Execute(database.db, "COMMIT");
    sqlite3_finalize(insert);
  }
  state.SetItemsProcessed(state.iterations() * names.size());
}

BENCHMARK_CAPTURE(BM_SqliteInsert, plain,
                  "CREATE TABLE goods (id INTEGER PRIMARY KEY, name TEXT)")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK_CAPTURE(BM_SqliteInsert, substr_column,
                  "CREATE TABLE goods (id INTEGER PRIMARY KEY, name TEXT, code "
                  "TEXT GENERATED ALWAYS AS (substr(name, 1, 2)) STORED)")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK_CAPTURE(BM_SqliteInsert, code_column,
                  "CREATE TABLE goods (id INTEGER PRIMARY KEY, name TEXT, code "
                  "TEXT GENERATED ALWAYS AS (pinyin_initials(name)) STORED)")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

} // namespace
} // namespace qorvane::bench

BENCHMARK_MAIN();
