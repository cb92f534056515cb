// The one reader of whole local files: what it refuses and why, and where it stops an endless input.
#include "engine/core/FileRead.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

class FileReadTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test::MakeTempDir("fileread"); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }
  fs::path dir_;
};

TEST_F(FileReadTest, ReadsAPlainFileWholeUpToItsCap) {
  std::string ten = "0123456789";
  ten[4] = '\0';  // read as bytes, NUL and all
  const fs::path file = Write("ten.txt", ten);
  std::string text, error = "stale";
  ASSERT_TRUE(eng::ReadLocalFile(file, 10, text, error)) << error;
  EXPECT_EQ(text, ten);
  EXPECT_TRUE(error.empty());
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(eng::ReadLocalFile(Write("empty.bin", ""), 10, bytes, error)) << error;
  EXPECT_TRUE(bytes.empty());
}

TEST_F(FileReadTest, RefusesWhatIsNoFileOrTooLargeWithAReason) {
  fs::create_directories(dir_ / "folder.txt");
  const fs::path sparse = dir_ / "sparse.txt";
  std::ofstream(sparse).close();
  fs::resize_file(sparse, std::uint64_t{3} << 30);  // 3 GB of nothing, taking no disk
  struct Case {
    fs::path file;
    std::uint64_t cap;
    std::string reason;
  };
  const Case cases[] = {
      {dir_ / "none.txt", 100, "is missing"},
      {dir_ / "none" / "deeper.txt", 100, "is missing"},
      {dir_ / "folder.txt", 100, "is a folder, not a file"},
      {"/dev/zero", 100, "is a device, not a file"},
      {"/dev/null", 100, "is a device, not a file"},
      {Write("eleven.txt", "01234567890"), 10, "is 11 bytes, more than the 10 bytes such a file may hold"},
      {sparse, 256 * eng::kMegabyte, "is 3072 MB, more than the 256 MB such a file may hold"},
  };
  for (const Case& c : cases) {
    std::string text = "stale", error;
    EXPECT_FALSE(eng::ReadLocalFile(c.file, c.cap, text, error)) << c.file;
    EXPECT_EQ(error, c.reason) << c.file;
    EXPECT_TRUE(text.empty()) << c.file;
    std::vector<std::uint8_t> bytes{1, 2};
    EXPECT_FALSE(eng::ReadLocalFile(c.file, c.cap, bytes, error)) << c.file;
    EXPECT_EQ(error, c.reason) << c.file;
    EXPECT_TRUE(bytes.empty()) << c.file;
  }
}

TEST_F(FileReadTest, AnUnreadableFileSaysSo) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const fs::path file = Write("secret.txt", "x");
  fs::permissions(file, fs::perms::none);
  std::string text, error;
  EXPECT_FALSE(eng::ReadLocalFile(file, 100, text, error));
  EXPECT_EQ(error, "cannot be read (Permission denied)");
}

// A pipe has no size to look at first: it is read as it comes, and stops one byte past the cap.
TEST_F(FileReadTest, APipeThatGoesOnStopsAtTheCap) {
  struct Case {
    std::size_t written;
    bool fits;
  };
  for (const Case c : {Case{1000, true}, Case{5000, false}}) {
    const fs::path fifo = dir_ / "pipe";
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Everything written fits in the pipe's buffer, so the writer is done before the reader stops.
    std::thread writer([&] {
      const int fd = ::open(fifo.c_str(), O_WRONLY);
      const std::string data(c.written, 'z');
      EXPECT_EQ(::write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
      ::close(fd);
    });
    std::string text, error;
    const bool ok = eng::ReadLocalFile(fifo, 1000, text, error);
    writer.join();
    EXPECT_EQ(ok, c.fits) << c.written;
    if (c.fits) {
      EXPECT_EQ(text, std::string(1000, 'z'));
    } else {
      EXPECT_EQ(error, "holds more than the 1000 bytes such a file may hold");
      EXPECT_TRUE(text.empty());
    }
  }
}

}  // namespace
