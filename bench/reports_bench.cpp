// The grade reports and the attendance summary on a full class: 36 students,
// a code on every day, every item of every subcategory dated and graded.
// Each figure includes what the screen does before it can draw: loading the
// grade index, opening "grades.dat" and reading the subcategories it needs
// (or, for the attendance summary, reading the student's year).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>

#include "bench/bench_data.h"
#include "common/records/attendance.h"
#include "common/records/grades.h"
#include "common/records/roster.h"
#include "grades/class_reports.h"
#include "grades/student_reports.h"
#include "tests/support/memory_terminal.h"
#include "tests/support/test_launcher.h"

namespace {

constexpr int kStudents = 36;

// The class folder, made once and entered for all the benchmarks.
struct ClassFolder {
  std::string folder = tw::bench::makeTemporaryFolder("reports");
  ClassFolder() {
    if (chdir(folder.c_str()) != 0) std::exit(1);
    tw::bench::prepareClassFolder(kStudents);
  }
  ~ClassFolder() { tw::bench::removeFolder(folder); }
};
ClassFolder& classFolder() {
  static ClassFolder folder;
  return folder;
}

// What every report starts with.
struct OpenBook {
  tw::GradeIndexTable index;
  std::optional<tw::GradeItemFile> items;
  explicit OpenBook(benchmark::State& state) {
    if (tw::loadGradeIndex(tw::realFileSystem(), index)) state.SkipWithError("grade index");
    items = tw::GradeItemFile::open(tw::realFileSystem(), nullptr, tw::RecordFile::Mode::ReadOnly);
    if (!items) state.SkipWithError("grades.dat");
  }
  tw::WeightedAverage subcategory(int c, int s, int firstSlot, int lastSlot, std::vector<tw::GradeItemRecord>& buffer) {
    if (items->readSubcategory(index.firstItemRecord(c, s), buffer)) return {};
    return tw::averageOf(buffer, firstSlot, lastSlot);
  }
};

// F1: every category in use, its four subcategories together, all students.
void BM_SummaryByCategory(benchmark::State& state) {
  classFolder();
  std::vector<tw::GradeItemRecord> buffer;
  for (auto _ : state) {
    OpenBook book(state);
    for (int c = 1; c <= tw::kCategories; ++c) {
      if (!tw::isCategoryInUse(book.index.categoryName(c))) continue;
      tw::WeightedAverage category;
      for (int s = 1; s <= tw::kSubcategories; ++s) category.add(book.subcategory(c, s, 1, kStudents, buffer));
      benchmark::DoNotOptimize(category.shown("  N/A"));
    }
    static_cast<void>(book.items->close());
  }
}
BENCHMARK(BM_SummaryByCategory)->Unit(benchmark::kMicrosecond);

// F2: one category, each subcategory and the category's total, all students.
void BM_CategoryReport(benchmark::State& state) {
  classFolder();
  std::vector<tw::GradeItemRecord> buffer;
  for (auto _ : state) {
    OpenBook book(state);
    tw::WeightedAverage category;
    for (int s = 1; s <= tw::kSubcategories; ++s) {
      tw::WeightedAverage sub = book.subcategory(4, s, 1, kStudents, buffer);
      benchmark::DoNotOptimize(sub.shown("  N/A"));
      category.add(sub);
    }
    benchmark::DoNotOptimize(category.shown("  N/A"));
    static_cast<void>(book.items->close());
  }
}
BENCHMARK(BM_CategoryReport)->Unit(benchmark::kMicrosecond);

// F3: one student, all 40 subcategories and the 10 category averages.
void BM_StudentSummary(benchmark::State& state) {
  classFolder();
  std::vector<tw::GradeItemRecord> buffer;
  const int slot = 17;
  for (auto _ : state) {
    OpenBook book(state);
    for (int c = 1; c <= tw::kCategories; ++c) {
      tw::WeightedAverage category;
      for (int s = 1; s <= tw::kSubcategories; ++s) {
        tw::WeightedAverage sub = book.subcategory(c, s, slot, slot, buffer);
        benchmark::DoNotOptimize(sub.shown("N/A"));
        category.add(sub);
      }
      benchmark::DoNotOptimize(category.shown("N/A"));
    }
    static_cast<void>(book.items->close());
  }
}
BENCHMARK(BM_StudentSummary)->Unit(benchmark::kMicrosecond);

// F4: one student's date and grade on the 144 items of one subcategory.
void BM_ItemPage(benchmark::State& state) {
  classFolder();
  std::vector<tw::GradeItemRecord> buffer;
  const int slot = 17;
  for (auto _ : state) {
    OpenBook book(state);
    if (book.items->readSubcategory(book.index.firstItemRecord(7, 3), buffer)) state.SkipWithError("read");
    for (const tw::GradeItemRecord& item : buffer) {
      benchmark::DoNotOptimize(item.itemDate);
      benchmark::DoNotOptimize(item.grade(slot));
    }
    static_cast<void>(book.items->close());
  }
}
BENCHMARK(BM_ItemPage)->Unit(benchmark::kMicrosecond);

// The attendance summary: one student's year read (366 records) and counted.
void BM_AttendanceSummary(benchmark::State& state) {
  classFolder();
  for (auto _ : state) {
    std::optional<tw::AttendanceFile> file =
        tw::AttendanceFile::open(tw::realFileSystem(), nullptr, tw::RecordFile::Mode::ReadOnly);
    if (!file) state.SkipWithError("attend.dat");
    tw::StudentYear year;
    if (tw::loadStudentYear(*file, 17, year)) state.SkipWithError("read");
    tw::AttendanceTotals totals = tw::countAttendance(year);
    benchmark::DoNotOptimize(totals);
    static_cast<void>(file->close());
  }
}
BENCHMARK(BM_AttendanceSummary)->Unit(benchmark::kMicrosecond);

// The report screens themselves, on the in-memory terminal: each run types
// the keys that open the report and leave it again, so the figure holds the
// lists before it, the reads, the sums and the drawing.
void runScreen(benchmark::State& state, tw::IoResult (*screen)(tw::GradeSession&),
               void (*keys)(tw::test::MemoryTerminal&)) {
  classFolder();
  tw::FixedClock clock(2026, 12, 23);
  tw::test::TestLauncher launcher;
  std::optional<tw::RosterFile> roster = tw::RosterFile::open(tw::realFileSystem());
  tw::RosterTable table;
  if (!roster || tw::loadRosterTable(*roster, table)) state.SkipWithError("roster");
  table.sortByName();
  for (auto _ : state) {
    tw::test::MemoryTerminal term;
    keys(term);
    tw::Platform p{term, clock, tw::realFileSystem(), launcher};
    tw::GradeSession session{p, table};
    if (!tw::test::runUntilIdle([&] {
          if (screen(session)) state.SkipWithError("the grade files could not be read");
        }))
      state.SkipWithError("the keys did not lead out");
  }
}

void BM_ScreenSummaryByCategory(benchmark::State& state) {
  runScreen(state, tw::summaryByCategory, [](tw::test::MemoryTerminal& term) { term.esc(); });
}
BENCHMARK(BM_ScreenSummaryByCategory)->Unit(benchmark::kMicrosecond);

void BM_ScreenCategoryReport(benchmark::State& state) {
  runScreen(state, tw::summaryOfOneCategory,
            [](tw::test::MemoryTerminal& term) { term.down().down().down().function(1).esc().esc(); });
}
BENCHMARK(BM_ScreenCategoryReport)->Unit(benchmark::kMicrosecond);

void BM_ScreenStudentSummary(benchmark::State& state) {
  runScreen(state, tw::summaryByStudent, [](tw::test::MemoryTerminal& term) { term.function(1).esc().esc(); });
}
BENCHMARK(BM_ScreenStudentSummary)->Unit(benchmark::kMicrosecond);

void BM_ScreenItemPage(benchmark::State& state) {
  runScreen(state, tw::gradesByStudent,
            [](tw::test::MemoryTerminal& term) { term.function(1).right().function(1).esc().esc().esc(); });
}
BENCHMARK(BM_ScreenItemPage)->Unit(benchmark::kMicrosecond);

// F1 as a teacher meets it: after a pause, with the caches and the core
// gone cold, as each report follows a key press.
void BM_ScreenSummaryByCategoryAfterAPause(benchmark::State& state) {
  classFolder();
  tw::FixedClock clock(2026, 12, 23);
  tw::test::TestLauncher launcher;
  std::optional<tw::RosterFile> roster = tw::RosterFile::open(tw::realFileSystem());
  tw::RosterTable table;
  if (!roster || tw::loadRosterTable(*roster, table)) state.SkipWithError("roster");
  for (auto _ : state) {
    state.PauseTiming();
    usleep(50000);
    state.ResumeTiming();
    tw::test::MemoryTerminal term;
    term.esc();
    tw::Platform p{term, clock, tw::realFileSystem(), launcher};
    tw::GradeSession session{p, table};
    if (!tw::test::runUntilIdle([&] {
          if (tw::summaryByCategory(session)) state.SkipWithError("the grade files could not be read");
        }))
      state.SkipWithError("keys");
  }
}
BENCHMARK(BM_ScreenSummaryByCategoryAfterAPause)->Unit(benchmark::kMicrosecond)->Iterations(40);

// The parts every report is made of, to see where the time goes.
void BM_PartLoadIndex(benchmark::State& state) {
  classFolder();
  for (auto _ : state) {
    tw::GradeIndexTable index;
    if (tw::loadGradeIndex(tw::realFileSystem(), index)) state.SkipWithError("grade index");
    benchmark::DoNotOptimize(index);
  }
}
BENCHMARK(BM_PartLoadIndex)->Unit(benchmark::kMicrosecond);

void BM_PartReadSubcategory(benchmark::State& state) {
  classFolder();
  OpenBook book(state);
  std::vector<tw::GradeItemRecord> buffer;
  for (auto _ : state) {
    if (book.items->readSubcategory(book.index.firstItemRecord(7, 3), buffer)) state.SkipWithError("read");
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(BM_PartReadSubcategory)->Unit(benchmark::kMicrosecond);

void BM_PartAverageOfSubcategory(benchmark::State& state) {
  classFolder();
  OpenBook book(state);
  std::vector<tw::GradeItemRecord> buffer;
  if (book.items->readSubcategory(book.index.firstItemRecord(7, 3), buffer)) state.SkipWithError("read");
  for (auto _ : state) benchmark::DoNotOptimize(tw::averageOf(buffer, 1, kStudents));
}
BENCHMARK(BM_PartAverageOfSubcategory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
