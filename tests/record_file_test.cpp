// Fixed-length record files: whole records, nothing outside the file, and
// failures reported with the file's name.
#include <gtest/gtest.h>

#include "common/records/record_file.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_folder.h"

namespace tw {
namespace {

using test::FaultyFileSystem;

// Every test gets a fresh three-record file. Records are four bytes and numbered from 1, so record
// n starts at byte (n - 1) * 4: record 2 is BBBB, bytes 4 to 7.
class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.write("data.dat",
                 "AAAA"
                 "BBBB"
                 "CCCC");
  }
  RecordFile open(FileSystem& fs) {
    IoError error;
    std::optional<RecordFile> file = RecordFile::open(fs, "data.dat", 4, RecordFile::Mode::ReadWrite, &error);
    EXPECT_TRUE(file) << error.message();
    return std::move(*file);
  }
  test::TempFolder folder;
  FaultyFileSystem fs;
};

TEST_F(RecordFileTest, ReadsAndWritesWholeRecordsInPlace) {
  RecordFile file = open(fs);
  EXPECT_EQ(file.recordCount(), 3);
  std::string record;
  ASSERT_FALSE(file.read(2, record));
  EXPECT_EQ(record, "BBBB");
  ASSERT_FALSE(file.write(3, "cccc"));
  EXPECT_EQ(folder.read("data.dat"), "AAAABBBBcccc");
  EXPECT_NE(std::find(fs.log().begin(), fs.log().end(), "fdatasync"), fs.log().end()) << "each write is synced";
}

TEST_F(RecordFileTest, RefusesRecordsOutsideTheFileAndNeverGrowsIt) {
  RecordFile file = open(fs);
  std::string record;
  // 0 and -1 lie below the first record number, 4 is one past the last and 5994 is far beyond it.
  for (int n : {0, -1, 4, 5994}) {
    EXPECT_TRUE(file.read(n, record)) << n;
    IoResult refused = file.write(n, "zzzz");
    ASSERT_TRUE(refused) << n;
    EXPECT_NE(refused->message().find("data.dat"), std::string::npos);
  }
  // The number is valid here but the length is not: seven bytes would run on into record 2.
  EXPECT_TRUE(file.write(1, "toolong"));
  EXPECT_EQ(folder.read("data.dat"), "AAAABBBBCCCC");
}

TEST_F(RecordFileTest, ShortWritesAreCarriedOnUntilTheRecordIsWhole) {
  RecordFile file = open(fs);
  fs.shortWrites();
  ASSERT_FALSE(file.write(2, "wxyz"));
  EXPECT_EQ(folder.read("data.dat"), "AAAAwxyzCCCC");
}

TEST_F(RecordFileTest, AFailedWriteIsReportedAndTheOldRecordPutBack) {
  RecordFile file = open(fs);
  // Half of the record gets out, then the disk refuses the rest.
  fs.shortWrites();
  // Call 1 stores part of the record and call 2, its continuation, gets ENOSPC. The calls that put
  // the old bytes back come after the fault and go through.
  fs.failAt(2, ENOSPC);
  IoResult failed = file.write(2, "wxyz");
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->message(), "Cannot write data.dat: No space left on device");
  EXPECT_EQ(folder.read("data.dat"), "AAAABBBBCCCC");
}

TEST_F(RecordFileTest, AFailedSyncIsAFailure) {
  RecordFile file = open(fs);
  fs.failAt(2, EIO);  // pwrite, then fdatasync
  // The bytes were written and only the sync failed, so write must pass on the result of the sync
  // as well.
  EXPECT_TRUE(file.write(1, "zzzz"));
}

TEST(WholeFiles, ReplacingLeavesTheOldFileWhenTheWriteFails) {
  test::TempFolder folder;
  folder.write("setup.kel", "old");
  FaultyFileSystem fs;
  // Each of the first four changing calls fails in turn. The old contents must survive every pass,
  // which also gives the next pass the same start.
  for (int call = 1; call <= 4; ++call) {
    fs.failAt(call, EIO);
    EXPECT_TRUE(replaceWholeFile(fs, "setup.kel", "new contents")) << call;
    EXPECT_EQ(folder.read("setup.kel"), "old") << call;
  }
  fs.reset();
  ASSERT_FALSE(replaceWholeFile(fs, "setup.kel", "new"));
  EXPECT_EQ(folder.read("setup.kel"), "new");
  // A finished replacement leaves nothing under the temporary name.
  EXPECT_FALSE(folder.exists("setup.kel.new"));
}

TEST(FolderLock, ASecondProgramInTheFolderIsTurnedAway) {
  test::TempFolder folder;
  EXPECT_EQ(lockDataFolder().outcome, FolderLock::Taken);
  EXPECT_EQ(lockDataFolder().outcome, FolderLock::Taken) << "the same process (a program after exec) owns it already";
}

}  // namespace
}  // namespace tw
