// Each file the programs read, as a teacher's folder might hold it after a
// bad disk, a bad copy or mischief: missing, a byte short, a byte long,
// random bytes of the right size, a FIFO, a folder, 8 GB (sparse). Each case
// ends in a message or the usual behaviour, with no crash, no file changed
// that the teacher did not change, and the shell's terminal as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "tests/e2e/data_files.h"
#include "tests/e2e/reliability_support.h"

namespace tw::e2e {
namespace {

enum class Variant { Missing, OneByteShort, OneByteLong, RandomBytes, Fifo, Folder, EightGigabytes };
const Variant kVariants[] = {Variant::Missing, Variant::OneByteShort, Variant::OneByteLong,   Variant::RandomBytes,
                             Variant::Fifo,    Variant::Folder,       Variant::EightGigabytes};

const char* nameOf(Variant variant) {
  switch (variant) {
    case Variant::Missing: return "missing";
    case Variant::OneByteShort: return "one byte short";
    case Variant::OneByteLong: return "one byte long";
    case Variant::RandomBytes: return "random bytes";
    case Variant::Fifo: return "a FIFO";
    case Variant::Folder: return "a folder";
    case Variant::EightGigabytes: return "8 GB sparse";
  }
  return "";
}

// Random bytes, none of them the setup file's separator (so that a random
// setup file is damaged rather than, by chance, five short strings).
std::string randomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, ' ');
  for (char& c : bytes) c = static_cast<char>(2 + random() % 254);
  return bytes;
}

void make(const DataFolder& data, const std::string& name, Variant variant, const std::string& valid) {
  std::string path = data.file(name);
  std::filesystem::remove(path);
  switch (variant) {
    case Variant::Missing: break;
    case Variant::OneByteShort: data.write(name, valid.substr(0, valid.size() - 1)); break;
    case Variant::OneByteLong: data.write(name, valid + "x"); break;
    case Variant::RandomBytes: data.write(name, randomBytes(valid.size(), 12)); break;
    case Variant::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
    case Variant::Folder: ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); break;
    case Variant::EightGigabytes: {
      int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::ftruncate(fd, 8LL << 30), 0);
      ::close(fd);
      break;
    }
  }
}

// What the teacher meets, and how the case is ended.
struct Expected {
  bool loggedIn = true;        // the main menu comes after the password
  std::string key;             // pressed at the main menu ("" none)
  std::string shows;           // then on the screen
  bool endWithSignal = false;  // the screen offers to replace files: ended by SIGTERM rather than a key
};

Expected expectedFor(const std::string& name, Variant variant) {
  bool wrongSize = variant == Variant::Missing || variant == Variant::OneByteShort || variant == Variant::OneByteLong ||
                   variant == Variant::EightGigabytes;
  if (name == "roster.dat") {
    if (wrongSize) return {false, "", "The roster file is missing or damaged.", true};
    if (variant == Variant::Fifo) return {false, "", "Cannot open roster.dat: it is not a regular file"};
    if (variant == Variant::Folder) return {false, "", "Cannot open roster.dat: Is a directory"};
    return {true, "", "ESC - Exit Program"};  // random names are shown, as blanks where not printable
  }
  if (name == "attend.dat") {
    if (wrongSize) return {true, "F2", "The attendance database (attend.dat) is missing or damaged."};
    if (variant == Variant::Fifo) return {true, "F2", "Cannot open attend.dat: it is not a regular file"};
    if (variant == Variant::Folder) return {true, "F2", "Cannot open attend.dat: Is a directory"};
    return {true, "F2", "Attendance Records"};
  }
  if (name == "setup.kel") {
    switch (variant) {
      case Variant::Missing: return {false, "", "Choose Access Password"};
      case Variant::OneByteLong: return {true, "", "ESC - Exit Program"};  // bytes after the fifth separator
      case Variant::Fifo: return {false, "", "Cannot read setup.kel: it is not a regular file"};
      case Variant::Folder: return {false, "", "Cannot read setup.kel: Is a directory"};
      case Variant::EightGigabytes: return {false, "", "Cannot read setup.kel: the file is damaged (far too long)"};
      default: return {false, "", "Cannot read setup.kel: the file is damaged"};
    }
  }
  if (name == "kelo.sta") return {true, "", "ESC - Exit Program"};  // read as 0: the password is asked
  // The grade files: the main menu, and the grade program reached and left.
  return {true, "F3", ""};
}

class HostileFiles : public ::testing::TestWithParam<const char*> {};

TEST_P(HostileFiles, EachVariantEndsInAMessageOrTheUsualScreen) {
  const std::string name = GetParam();
  Tally tally(std::string("hostile ") + name);
  for (Variant variant : kVariants) {
    SCOPED_TRACE(std::string(name) + ", " + nameOf(variant));
    tally.begin();
    DataFolder data;
    writeBuiltDataFiles(data);
    std::string valid = name == "kelo.sta" ? std::string("0\r\n") : builtDataFiles().at(name);
    make(data, name, variant, valid);
    const auto before = folderPicture(data.path());
    Expected expected = expectedFor(name, variant);
    // kelo.sta is read only inside a hand-over chain: started as from one.
    TmuxSession session(data.path(), "kelo", name == "kelo.sta" ? kHandedOver : std::vector<std::string>{});
    bool choosing = expected.shows == "Choose Access Password";
    if (expected.loggedIn) {
      ASSERT_TRUE(logIn(session)) << session.screen();
      if (!expected.key.empty()) session.key(expected.key);
    } else if (expected.shows.rfind("Cannot read setup.kel", 0) != 0) {
      ASSERT_TRUE(session.waitForText("Press any key to begin")) << session.screen();
      session.text("x");
      if (!choosing) {
        ASSERT_TRUE(session.waitForText("Enter access password:")) << session.screen();
        session.key("Enter");
      }
    }
    if (!expected.shows.empty()) {
      EXPECT_TRUE(session.waitForText(expected.shows)) << session.screen();
    } else {
      EXPECT_TRUE(session.waitForText("ESC to return")) << session.screen();
    }
    if (expected.endWithSignal) {
      ::kill(session.programPid(), SIGTERM);
    } else {
      // ESC (or any key on a message) until the program has ended.
      for (int press = 0; press < 4 && !session.waitForExit(std::chrono::milliseconds(700)); ++press)
        session.key("Escape");
    }
    std::optional<int> status = session.waitForExit(std::chrono::seconds(5));
    ASSERT_TRUE(status.has_value()) << session.screen();
    EXPECT_TRUE(*status == 0 || *status == 1 || (expected.endWithSignal && *status == 128 + SIGTERM)) << *status;
    EXPECT_EQ(session.sttyBefore(), session.sttyAfter());
    // The run state is the chain's own to write (ESC on the main menu sets 0).
    auto after = folderPicture(data.path());
    after.erase("kelo.sta");
    auto expectedAfter = before;
    expectedAfter.erase("kelo.sta");
    EXPECT_EQ(after, expectedAfter) << "a file changed that the teacher did not change";
    tally.end();
  }
}

INSTANTIATE_TEST_SUITE_P(EachFile, HostileFiles,
                         ::testing::Values("roster.dat", "attend.dat", "grades.idx", "grades.dat", "setup.kel",
                                           "kelo.sta"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '.') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace tw::e2e
