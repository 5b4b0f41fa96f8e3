/*
 * Checks that a save file keeps its values through reopening, kills, failed writes, damage,
 * foreign logs and a second opener. The tests work on real files in a temporary folder, and look
 * at the save from outside the store too: through raw SQLite connections, the bytes on disk and
 * the size of the write-ahead log beside the save. Writes go to a store in memory, reach the file
 * at commit or close, and are then read back by a new store, which can open only once the earlier
 * one has let go of the lock. Crashes, file-size limits and rival games are played by forked
 * children, which report through exit codes or pipes.
 */
#include "engine/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>

namespace fs = std::filesystem;

namespace rl {
namespace {

// A fresh folder per test, removed with all its contents at the end of the scope. Declare it
// before any store in the test: locals are destroyed in reverse order, so the stores close their
// files before the folder goes.
struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/rl-store-XXXXXX";
    if (!::mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    // Tests compare paths built from this as text, with store->path() and inside messages, so
    // symbolic links are resolved once here.
    path = fs::canonical(tmpl);
  }
  ~TempDir() {
    // The error_code overload reports a failed removal instead of throwing, since an exception
    // leaving a destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string operator/(const char* name) const { return (path / name).string(); }
};

// A missing file reads as an empty string, so a caller that must tell the two apart checks for
// existence first.
std::string readFile(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary: it is flushed and closed at the end of the statement, so the bytes
// are in the file on return.
void writeFile(const std::string& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs body in a forked child and returns its exit code, or 128 + signal when killed. The child never
// returns into the test framework.
int inChild(const std::function<int()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) {
    // Stays 98 when body throws a std::exception, a code that none of the bodies here return
    // themselves.
    int rc = 98;
    try {
      rc = body();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "child: %s\n", e.what());
    }
    ::_exit(rc);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by SIGKILL (9) gives 137, so a death by signal fails a comparison with a small
  // expected code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// keepLog leaves the change in the write-ahead log, as a game that crashed after committing would.
void rawSql(const std::string& file, const char* sql, bool keepLog = false) {
  // The ASSERT leaves only this function, not the calling test; the caller goes on after a failed
  // open.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // By default the last connection to close folds the log into the database and deletes it. This
  // setting turns that off for the one connection.
  if (keepLog) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

// A log that does not exist counts as 0 bytes, so sizes before and after a commit can be
// subtracted without a special case.
std::uintmax_t sizeOr0(const std::string& p) {
  std::error_code ec;
  auto n = fs::file_size(p, ec);
  return ec ? 0 : n;
}

// Each case writes to the single key "k" in a new in-memory store, then reads it back as all three
// types. A later set replaces the value and its type, so there is one entry at most. A stored 0 or
// "" reads the same as an absent key; only hasKey and entries tell them apart.
TEST(ProgressStore, ReadsGiveEachTypesDefaultUnlessTheKeyHoldsThatType) {
  struct Case {
    const char* name;
    std::function<void(ProgressStore&)> write;
    int i;
    float f;
    const char* s;
    bool has;
  };
  const Case cases[] = {
      {"absent", [](ProgressStore&) {}, 0, 0.0f, "", false},
      {"int", [](ProgressStore& s) { s.setInt("k", -7); }, -7, 0.0f, "", true},
      {"float", [](ProgressStore& s) { s.setFloat("k", 2.5f); }, 0, 2.5f, "", true},
      {"string", [](ProgressStore& s) { s.setString("k", "true"); }, 0, 0.0f, "true", true},
      {"zero int still present", [](ProgressStore& s) { s.setInt("k", 0); }, 0, 0.0f, "", true},
      {"empty string still present", [](ProgressStore& s) { s.setString("k", ""); }, 0, 0.0f, "", true},
      {"int replaced by string", [](ProgressStore& s) { s.setInt("k", 5), s.setString("k", "x"); }, 0, 0.0f,
       "x", true},
      {"string replaced by float", [](ProgressStore& s) { s.setString("k", "x"), s.setFloat("k", 1.5f); }, 0,
       1.5f, "", true},
      {"float replaced by int", [](ProgressStore& s) { s.setFloat("k", 1.5f), s.setInt("k", 3); }, 3, 0.0f,
       "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = ProgressStore::inMemory();
    c.write(*store);
    EXPECT_EQ(store->getInt("k"), c.i);
    EXPECT_EQ(store->getFloat("k"), c.f);
    EXPECT_EQ(store->getString("k"), c.s);
    EXPECT_EQ(store->getStringRef("k"), c.s);
    EXPECT_EQ(store->hasKey("k"), c.has);
    EXPECT_EQ(store->entries().size(), c.has ? 1u : 0u);
    EXPECT_FALSE(store->hasKey("other"));
  }
}

// The fields of the other types stay zero or empty. expectSameEntries compares all fields whatever
// the type, so a value left over from another type would show.
PrefEntry intEntry(std::string key, int v) {
  return {std::move(key), PrefType::Int, v, 0, ""};
}
PrefEntry floatEntry(std::string key, float v) {
  return {std::move(key), PrefType::Float, 0, v, ""};
}
PrefEntry stringEntry(std::string key, std::string v) {
  return {std::move(key), PrefType::String, 0, 0, std::move(v)};
}

// Values that a careless round trip would change: integer limits, special floats, empty text,
// UTF-8, a long string, and NUL bytes inside a key and a value. Those two are built with an
// explicit length, or they would end at the NUL.
std::vector<PrefEntry> edgeValues() {
  std::vector<PrefEntry> v = {
      intEntry("", 1),
      intEntry("Coins", INT_MAX),
      intEntry("Debt", INT_MIN),
      intEntry(std::string("key\0nul", 7), 9),
      floatEntry("Fast", std::numeric_limits<float>::infinity()),
      floatEntry("Neg0", -0.0f),
      floatEntry("NoTime", std::numeric_limits<float>::quiet_NaN()),
      floatEntry("Tiny", std::numeric_limits<float>::denorm_min()),
      floatEntry("Third", 1.0f / 3.0f),
      stringEntry("Blank", ""),
      stringEntry("Name", "\xC3\x85sa \xF0\x9F\x8F\x8D"),
      stringEntry("Nul", std::string("a\0b", 3)),
      stringEntry("Long", std::string(200000, 'q')),
  };
  // expectSameEntries compares by index, so this list must be in the key order that entries() is
  // expected to give.
  std::sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.key < b.key; });
  return v;
}

// The type picks the one setter to call, so each entry is a single write.
void write(ProgressStore& s, const PrefEntry& e) {
  if (e.type == PrefType::Int) s.setInt(e.key, e.i);
  if (e.type == PrefType::Float) s.setFloat(e.key, e.f);
  if (e.type == PrefType::String) s.setString(e.key, e.s);
}

void expectSameEntries(const std::vector<PrefEntry>& got, const std::vector<PrefEntry>& want) {
  // Stops here on a size mismatch, which keeps the indexing below within got.
  ASSERT_EQ(got.size(), want.size());
  for (size_t n = 0; n < want.size(); ++n) {
    SCOPED_TRACE("key \"" + want[n].key + "\"");
    EXPECT_EQ(got[n].key, want[n].key);
    EXPECT_EQ(got[n].type, want[n].type);
    EXPECT_EQ(got[n].i, want[n].i);
    // Compared as bits: NaN is unequal to itself, and -0.0f equals 0.0f, so a plain comparison
    // would fail on the first and miss a lost sign on the second.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got[n].f), std::bit_cast<std::uint32_t>(want[n].f));
    EXPECT_EQ(got[n].s, want[n].s);
  }
}

TEST(ProgressStore, ReopeningAFileKeepsEveryValueExactly) {
  TempDir dir;
  const std::string path = dir / "nested/folders/save.db";  // parents do not exist yet
  const auto want = edgeValues();
  {
    auto store = ProgressStore::openFile(path);
    EXPECT_EQ(store->path(), path);
    // With 13 values the commit comes at n == 6, after the seventh write; the other six are still
    // pending when the scope ends.
    for (size_t n = 0; n < want.size(); ++n) {
      write(*store, want[n]);
      // Half go through a frame commit and a checkpoint, the rest only through the destructor.
      if (n == want.size() / 2) store->commit(), store->maintenance();
    }
    // The integer is committed first and the text replaces it afterwards, so the destructor has to
    // change the type of a row already in the file.
    store->setInt("Swapped", 4);
    store->commit();
    store->setString("Swapped", "now text");
  }
  auto store = ProgressStore::openFile(path);
  auto got = store->entries();
  ASSERT_EQ(got.size(), want.size() + 1);
  auto swapped = std::find_if(got.begin(), got.end(), [](auto& e) { return e.key == "Swapped"; });
  ASSERT_NE(swapped, got.end());
  EXPECT_EQ(swapped->type, PrefType::String);
  EXPECT_EQ(swapped->s, "now text");
  // The extra entry is taken out so that the rest line up with want, index by index.
  got.erase(swapped);
  expectSameEntries(got, want);
}

TEST(ProgressStore, CommitWritesAFramesChangesAsOneTransactionAndNothingWhenUnchanged) {
  TempDir dir;
  const std::string path = dir / "save.db";
  auto store = ProgressStore::openFile(path);
  sqlite3* reader = nullptr;
  // A second connection sees only what has been committed to the file, never the store's pending
  // values.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  auto savedRows = [&] {
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(reader, "SELECT count(*) FROM prefs", -1, &q, nullptr);
    // A failed query gives -1, which matches neither the 0 nor the 100 expected below.
    int n = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : -1;
    // Finalizing ends the read, so the next call sees newer commits and this reader does not hold
    // the log back.
    sqlite3_finalize(q);
    return n;
  };
  auto setAll = [&](int value) {
    for (int k = 0; k < 100; ++k) store->setInt("Level" + std::to_string(k), value);
  };
  const std::string wal = path + "-wal";

  setAll(1);
  EXPECT_EQ(savedRows(), 0) << "writes reached the save before the frame ended";
  auto before = sizeOr0(wal);
  store->commit();
  EXPECT_EQ(savedRows(), 100);
  // A frame in the log is a page plus a 24-byte header; a hundred transactions would need 100+.
  auto frames = (sizeOr0(wal) - before) / (4096 + 24);
  EXPECT_GE(frames, 1u);
  // The whole-number division drops smaller extras such as the log's 32-byte header: three pages
  // add 3 * 4120 = 12,360 bytes and count as 3.
  EXPECT_LE(frames, 8u);

  // From here on the log must not grow by a byte: one commit has no writes before it, the other
  // only writes of equal values.
  auto settled = sizeOr0(wal);
  store->commit();
  setAll(1);  // same values: nothing changed
  store->commit();
  EXPECT_EQ(sizeOr0(wal), settled);

  sqlite3_close(reader);
}

TEST(ProgressStore, ALongSceneKeepsTheLogSmallAndLosesNothing) {
  // 20,000 frames back to back in one scene, never a scene load: without the background checkpoint
  // the log would hold every frame (about 80 MB). The bound leaves room for a checkpoint thread that a
  // busy machine schedules late (the log then runs a little past the store's own 4 MB hard limit).
  TempDir dir;
  const std::string path = dir / "save.db";
  {
    auto s = ProgressStore::openFile(path);
    for (int n = 0; n < 300; ++n) s->setInt("Level" + std::to_string(n), 0);
    std::uintmax_t largest = 0;
    for (int frame = 1; frame <= 20000; ++frame) {
      // k * 29 ends at Level261, inside the 300 keys made above. The frame number is new each
      // time, so every commit has something to write.
      for (int k = 0; k < 10; ++k) s->setInt("Level" + std::to_string(k * 29), frame);
      s->commit();
      // The peak is what counts, since a checkpoint may leave the log smaller by the end of the
      // run.
      if (frame % 100 == 0) largest = std::max(largest, sizeOr0(path + "-wal"));
    }
    // 16u << 20 is 16,777,216 bytes.
    EXPECT_LT(largest, 16u << 20);
    s->close();
  }
  auto again = ProgressStore::openFile(path);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(again->getInt("Level" + std::to_string(k * 29)), 20000);
}

// A child commits frames without pause and reports each through a pipe until the parent kills it.
// Every frame writes the same number under all its keys, so a save with mixed numbers would be a
// torn frame. The rounds share one save, so each also starts from what the last kill left behind.
TEST(ProgressStore, KilledMidStreamLeavesOnlyWholeFrames) {
  TempDir dir;
  const std::string path = dir / "save.db";
  const char* const keys[] = {"A", "B", "C", "D", "E", "F"};
  // The last rounds never fold the log at a scene load: the background checkpoint does it, holding
  // back-to-back commits off now and then, and the kill may land in one of its passes.
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const bool loads = round < 3;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      try {
        auto s = ProgressStore::openFile(path);
        // Carries on from the saved number: if the last round left 320, this one starts at 321.
        // Frame numbers therefore keep rising, and an old value cannot pass for a new one.
        for (int frame = s->getInt("A") + 1;; ++frame) {
          for (const char* k : keys) s->setInt(k, frame);
          s->setFloat("F-float", static_cast<float>(frame));
          s->setString("F-text", std::to_string(frame));
          // A frame left for the next commit is reported as such (negative): it is not in the save yet.
          const int report = s->commit() ? frame : -frame;
          // Sent after commit returns, so a positive number the parent reads is a promise that the
          // frame is in the save.
          if (::write(fds[1], &report, sizeof report) != sizeof report) ::_exit(3);
          if (loads && frame % 50 == 0) s->maintenance();  // the kill may land in a checkpoint too
        }
      } catch (...) {
        ::_exit(2);
      }
    }
    ::close(fds[1]);
    // After the reports 41 and -42, lastReported is 41 and lastBegun is 42: the save must hold at
    // least 41 and may hold up to 43.
    int lastReported = 0, lastBegun = 0, frame = 0, seen = 0;
    auto readFrame = [&] {
      // The read fails at end of file, which comes when the child is dead. That needs the parent's
      // own copy of the write end closed, as above; with it open, the draining loop below would
      // never finish.
      if (::read(fds[0], &frame, sizeof frame) != sizeof frame) return false;
      if (frame > 0) lastReported = frame;
      lastBegun = std::abs(frame);
      return true;
    };
    while (seen < (loads ? 300 + round * 37 : 3000 + round * 537) && readFrame()) ++seen;
    ::kill(pid, SIGKILL);
    // Reports still in the pipe must count too, or lastBegun would be too low for the upper bound
    // below.
    while (readFrame()) {
    }  // frames committed before the kill landed
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An exit code of 2 or 3 means the child failed by itself, and the round would then prove
    // nothing about being killed.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own, status " << status;
    ASSERT_GT(lastReported, 0);

    std::string notice;
    auto store = ProgressStore::openFile(path, &notice);
    // Recovering from a kill is ordinary and gives the player no message.
    EXPECT_EQ(notice, "");
    int saved = store->getInt("A");
    EXPECT_GE(saved, lastReported);
    EXPECT_LE(saved,
              lastBegun + 1);  // the frame in progress, and any left to it, may or may not have made it
    for (const char* k : keys) EXPECT_EQ(store->getInt(k), saved) << k;
    EXPECT_EQ(store->getFloat("F-float"), static_cast<float>(saved));
    EXPECT_EQ(store->getString("F-text"), std::to_string(saved));
  }
}

// The cases run in turn on one path. Each makes a bad save, opens it, and checks that the bytes
// went aside unchanged, that the notice names both files, and that the new save works.
TEST(ProgressStore, UnreadableSaveIsMovedAsideAndAFreshOneStarts) {
  TempDir dir;
  const std::string path = dir / "save.db";
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"garbage bytes",
       [&] {
         // A fixed pattern, 0, 37, 74 and so on up to 222, then 8, which does not begin with
         // SQLite's file header.
         std::string junk;
         for (int n = 0; n < 5000; ++n) junk += static_cast<char>(n * 37 % 251);
         writeFile(path, junk);
         // A log beside the bad save has to move with it, or it would lie next to the fresh one.
         writeFile(path + "-wal", "stale log");
       }},
      {"another program's database",
       [&] { rawSql(path, "CREATE TABLE scores(x); INSERT INTO scores VALUES(1);"); }},
      {"damaged page",
       [&] {
         {
           // The inner scope closes the store first, so the rows are in the main file and nothing
           // holds it when the bytes are overwritten.
           auto s = ProgressStore::openFile(path);
           for (int n = 0; n < 3000; ++n)
             s->setString("Key" + std::to_string(n), "value " + std::to_string(n));
         }
         std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
         // Byte 8192 is the start of the third 4096-byte page. The header on the first page stays
         // valid, so the file still looks like a database.
         f.seekp(4096 * 2);
         f << std::string(4096, '\xAA');
       }},
      {"row of an unknown type",
       [&] {
         // The store is a temporary and closes at the end of this statement, before rawSql opens
         // the file.
         ProgressStore::openFile(path)->setInt("Coins", 5);
         // The change stays in the log, so the bad row is found only by reading save and log
         // together, and both must be kept.
         rawSql(path, "UPDATE prefs SET type = 7", true);
         ASSERT_GT(sizeOr0(path + "-wal"), 0u);
       }},
  };
  std::vector<std::pair<std::string, std::string>> movedFiles;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(path);
    c.make();
    // Read before the opening below, which moves the files away.
    const std::string bytes = readFile(path);
    const bool hadLog = fs::exists(path + "-wal");
    const std::string log = readFile(path + "-wal");
    // The number goes up with each file set aside: the first case expects .unreadable-1 and the
    // second .unreadable-2.
    const std::string moved = path + ".unreadable-" + std::to_string(movedFiles.size() + 1);

    std::string notice;
    {
      auto store = ProgressStore::openFile(path, &notice);
      EXPECT_NE(notice.find(path), std::string::npos) << notice;
      EXPECT_NE(notice.find(moved), std::string::npos) << notice;
      EXPECT_TRUE(store->entries().empty());
      store->setInt("Fresh", 1);
    }
    EXPECT_EQ(readFile(moved), bytes);
    if (hadLog) {
      EXPECT_EQ(readFile(moved + "-wal"), log);
    }
    movedFiles.emplace_back(moved, bytes);

    notice.clear();
    // Opening again finds the fresh save readable, so nothing more is moved and no notice is
    // given.
    EXPECT_EQ(ProgressStore::openFile(path, &notice)->getInt("Fresh"), 1);
    EXPECT_EQ(notice, "");
  }
  // Checked again at the end, because a later case could have overwritten a file moved by an
  // earlier one.
  for (const auto& [file, bytes] : movedFiles) EXPECT_EQ(readFile(file), bytes) << file;
}

TEST(ProgressStore, SaveHeldByAnotherGameIsRefusedUntilItCloses) {
  TempDir dir;
  const std::string path = dir / "save.db";
  auto first = ProgressStore::openFile(path);
  first->setInt("Coins", 40);

  // Gives the error text when the opening is refused. When it succeeds, the temporary store closes
  // at once and the result is empty.
  auto refused = [&]() -> std::optional<std::string> {
    try {
      ProgressStore::openFile(path);
    } catch (const StoreError& e) {
      return e.what();
    }
    return std::nullopt;
  };
  auto message = refused();
  ASSERT_TRUE(message);
  EXPECT_NE(message->find(path), std::string::npos) << *message;
  EXPECT_NE(message->find("in use"), std::string::npos) << *message;
  // A separate process, as another running game would be.
  EXPECT_EQ(inChild([&] { return refused() ? 1 : 0; }), 1);
  // A forked child inherits copies of the parent's open files, so its exit is a moment when the
  // lock could be lost.
  EXPECT_TRUE(refused()) << "the child's exit released the first game's lock";

  // The coins were never committed by hand; close both saves them and frees the lock.
  first->close();
  auto second = ProgressStore::openFile(path);
  EXPECT_EQ(second->getInt("Coins"), 40);
}

TEST(ProgressStore, FailedCommitThrowsAndKeepsTheWritesForTheNextCommit) {
  TempDir dir;
  const std::string path = dir / "save.db";
  // 1 MiB, four times the 256 KiB limit set below, so this value cannot fit.
  const std::string big(1 << 20, 'z');
  // The file-size limit would hit the whole test program, so a child takes it.
  int rc = inChild([&] {
    auto s = ProgressStore::openFile(path);
    s->setInt("Coins", 1);
    s->commit();
    ::signal(SIGXFSZ, SIG_IGN);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error that the store can report.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tight = saved;
    // Only the soft limit is lowered; an ordinary process may raise it again up to the hard limit,
    // which the retry depends on.
    tight.rlim_cur = 256 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &tight);
    s->setString("Replay", big);
    try {
      s->commit();
      return 10;
    } catch (const StoreError& e) {
      if (!std::strstr(e.what(), path.c_str())) return 11;
    }
    if (s->getString("Replay") != big) return 12;
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The value is not set again, so this commit succeeds only if the failed one left it pending.
    s->commit();
    s->close();
    return 0;
  });
  ASSERT_EQ(rc, 0) << "10: no error, 11: message without the path, 12: write lost from memory";
  EXPECT_EQ(ProgressStore::openFile(path)->getString("Replay"), big);
}

// A game that committed and then died: its log stays beside the save, unfolded.
void crashAfter(const std::string& path, const char* key, int value) {
  ASSERT_EQ(inChild([&] {
              auto s = ProgressStore::openFile(path);
              s->setInt(key, value);
              s->commit();
              // release() gives up the pointer without running the destructor, which would have
              // closed the store and folded the log.
              static_cast<void>(s.release());  // no close, no checkpoint: as if killed
              return 0;
            }),
            0);
  // Makes sure the log is really there, since the cases built on this mean nothing without it.
  ASSERT_GT(sizeOr0(path + "-wal"), 0u);
}

// The destructor commits and closes, so the value is in the main file itself and the file can be
// copied alone.
void closedSave(const std::string& path, const char* key, int value) {
  auto s = ProgressStore::openFile(path);
  s->setInt(key, value);
}

// Linux lists each thread of the process as one entry in this folder.
int threadsNow() {
  return int(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator{}));
}

// The page's save: no thread, no log beside it, and after each flush the file alone is the save.
TEST(ProgressStore, BrowserModeKeepsAJournalNoThreadAndFlushesAfterEveryCommitThatChangedTheSave) {
  TempDir dir;
  const std::string path = dir / "save.db";
  closedSave(path, "Carried", 7);  // a native save (its header says write-ahead log)
  // The native store left its lock file behind; without this removal the later check could not
  // show that browser mode makes none.
  fs::remove(path + ".lock");
  const int before = threadsNow();
  int flushes = 0;
  const std::string copy = dir / "copied.db";
  StoreOptions options;
  options.mode = StoreMode::Browser;
  // Copies the file while the store is still open, so the copy holds the latest writes only if the
  // file is complete by itself at each flush.
  options.flushed = [&](const std::string& file) {
    EXPECT_EQ(file, path);
    ++flushes;
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);  // what the page keeps
  };
  auto store = ProgressStore::openFile(path, options);
  EXPECT_EQ(threadsNow(), before) << "a checkpoint thread started";
  // This flush comes from the opening alone, before any write.
  EXPECT_EQ(flushes, 1);
  EXPECT_EQ(store->getInt("Carried"), 7);
  EXPECT_FALSE(fs::exists(path + "-wal"));
  EXPECT_FALSE(fs::exists(path + ".lock"));
  // Bytes 18 and 19 of an SQLite header are the write and read format versions: 1 for a rollback
  // journal, 2 for a write-ahead log.
  EXPECT_EQ(readFile(path).substr(18, 2), std::string("\1\1", 2)) << "still in write-ahead log mode";

  store->setInt("Coins", 10);
  store->setString("Name", "Ida");
  store->commit();
  EXPECT_EQ(flushes, 2);
  store->commit();
  store->setInt("Coins", 10);  // unchanged
  store->commit();
  EXPECT_EQ(flushes, 2) << "a commit that wrote nothing flushed";
  EXPECT_FALSE(fs::exists(path + "-wal"));
  {
    // The copy is a different file with its own lock, so it opens beside the original. The scope
    // closes it before the next flush overwrites it.
    auto kept = ProgressStore::openFile(copy);
    EXPECT_EQ(kept->getInt("Coins"), 10);
    EXPECT_EQ(kept->getString("Name"), "Ida");
  }
  store->setInt("Coins", 11);
  store->close();
  EXPECT_EQ(flushes, 3) << "the last writes, committed by close, were not flushed";
  EXPECT_EQ(ProgressStore::openFile(copy)->getInt("Coins"), 11);

  // Beside it, the native mode as a control: a thread of its own, and the log.
  auto native = ProgressStore::openFile(dir / "native.db");
  // The browser store had no thread and is closed by now, so the one extra thread belongs to this
  // store.
  EXPECT_EQ(threadsNow(), before + 1);
  native->setInt("Coins", 1);
  native->commit();
  EXPECT_TRUE(fs::exists(dir / "native.db-wal"));
}

// The lock belongs to the file: a second name of it (a hard link) is the same save.
TEST(ProgressStore, AHardLinkToASaveInUseIsRefusedInThisProcessAndAnother) {
  TempDir dir;
  const std::string path = dir / "save.db";
  const std::string link = dir / "other-name.db";
  closedSave(path, "Coins", 40);
  fs::create_hard_link(path, link);
  auto opens = [&](const std::string& name) {
    try {
      ProgressStore::openFile(name);
    } catch (const StoreError& e) {
      EXPECT_NE(std::string(e.what()).find("in use"), std::string::npos) << e.what();
      return false;
    }
    return true;
  };
  {
    auto first = ProgressStore::openFile(path);
    first->setInt("Coins", 41);
    first->commit();
    EXPECT_FALSE(opens(link));
    EXPECT_EQ(inChild([&] { return opens(link) ? 1 : 0; }), 0) << "another process opened the link";
  }
  // The other way round: a child holds the save by the link while this process tries its own name.
  int ready[2], done[2];
  // Two pipes keep the processes in step: ready tells the parent that the child has the save open,
  // and done tells the child that it may let go.
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    int rc = 0;
    try {
      auto held = ProgressStore::openFile(link);
      char c = 1;
      if (::write(ready[1], &c, 1) != 1) rc = 3;
      // Blocks here with the store still open until the parent has made its attempt.
      if (::read(done[0], &c, 1) != 1) rc = 4;
    } catch (...) {
      rc = 2;
    }
    ::_exit(rc);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_FALSE(opens(path));
  ASSERT_EQ(::write(done[1], &c, 1), 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
  // The 41 was committed under the first name and is read by the link, so both names reach one
  // save.
  EXPECT_EQ(ProgressStore::openFile(link)->getInt("Coins"), 41);
}

TEST(ProgressStore, ALogWrittenForAnotherSaveIsSetAsideUnreadAndThePlayerTold) {
  TempDir dir;
  const std::string path = dir / "save.db";
  const std::string other = dir / "other.db";
  const std::string backup = dir / "backup.db";
  struct Case {
    const char* name;
    std::function<void()> make;
    int coins;      // what the save holds after opening
    bool setAside;  // whether the log went aside
  };
  const Case cases[] = {
      {"its own log after a crash", [&] { crashAfter(path, "Coins", 5); }, 5, false},
      {"another save's log",
       [&] {
         // The log was written for the first save.db, whose contents are then replaced by those of
         // other.db. Applying it would mix two saves, so the 222 must come back untouched.
         crashAfter(path, "Coins", 5);
         closedSave(other, "Coins", 222);
         fs::copy_file(other, path, fs::copy_options::overwrite_existing);
       },
       222, true},
      {"a later session's log beside a restored older copy",
       [&] {
         // Here both files come from the same save, but the log was written after the backup was
         // taken. The restored copy must read 30, not the 31 in the log.
         closedSave(path, "Coins", 30);
         fs::copy_file(path, backup, fs::copy_options::overwrite_existing);
         crashAfter(path, "Coins", 31);
         fs::copy_file(backup, path, fs::copy_options::overwrite_existing);
       },
       30, true},
      {"a log beside no save",
       [&] {
         // With the save gone the log has nothing to belong to, so a new, empty save opens and
         // Coins reads as the default 0.
         crashAfter(path, "Coins", 5);
         fs::remove(path);
       },
       0, true},
  };
  int moved = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts in an empty folder, so the count restarts as well and the expected name
    // ends in -1 every time.
    for (const auto& e : fs::directory_iterator(dir.path)) fs::remove(e.path());
    moved = 0;
    c.make();
    // Kept from before the opening, to show that the log set aside is byte for byte the same.
    const std::string log = readFile(path + "-wal");
    std::string notice;
    {
      auto store = ProgressStore::openFile(path, &notice);
      EXPECT_EQ(store->getInt("Coins"), c.coins);
    }
    const std::string target = path + "-wal.foreign-" + std::to_string(++moved);
    if (c.setAside) {
      EXPECT_NE(notice.find(path), std::string::npos) << notice;
      EXPECT_NE(notice.find(target), std::string::npos) << notice;
      EXPECT_EQ(readFile(target), log);
    } else {
      EXPECT_EQ(notice, "");
      EXPECT_FALSE(fs::exists(target));
    }
  }
}

// Each case puts something that is not a regular file where the save or one of SQLite's companion
// files belongs. The error must name that path and say what was found there.
TEST(ProgressStore, ASaveOrCompanionThatIsNotAFileIsNamedWithWhatItIs) {
  TempDir dir;
  const std::string path = dir / "save.db";
  struct Case {
    std::string save;
    std::string odd;   // made a folder, when not empty
    std::string says;  // in the message besides the odd file's name
  };
  const Case cases[] = {
      {"/dev/null", "", "character device"},
      {path, path + "-wal", "folder"},
      {path, path + "-shm", "folder"},
      {path, path + "-journal", "folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.save + " " + c.odd);
    if (!c.odd.empty()) fs::create_directory(c.odd);
    try {
      ProgressStore::openFile(c.save);
      // Reached only when the opening did not throw.
      ADD_FAILURE() << "opened";
    } catch (const StoreError& e) {
      const std::string msg = e.what();
      // With a companion at fault the message must name the companion's path; the save's own name
      // is not enough.
      EXPECT_NE(msg.find(c.odd.empty() ? c.save : c.odd), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
    }
    // Removed so that the next case is refused because of its own folder and not this one.
    if (!c.odd.empty()) fs::remove(c.odd);
  }
  EXPECT_FALSE(fs::exists(path)) << "a refused opening left a save behind";
}

}  // namespace
}  // namespace rl
