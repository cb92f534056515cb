#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace eng {

namespace {

std::string SizeText(std::uint64_t bytes) {
  if (bytes >= kMegabyte && bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
  return std::to_string(bytes) + " bytes";
}

std::string Failure(int err) {
  if (err == ENOENT || err == ENOTDIR) return "is missing";
  return std::string("cannot be read (") + std::strerror(err) + ")";
}

// What is wrong with the thing at a path for reading it whole; empty when it may be read.
std::string KindProblem(const struct stat& st, std::uint64_t maxBytes) {
  if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "is a device, not a file";
  if (S_ISSOCK(st.st_mode)) return "is a socket, not a file";
  if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > maxBytes)
    return "is " + SizeText(static_cast<std::uint64_t>(st.st_size)) + ", more than the " + SizeText(maxBytes) +
           " such a file may hold";
  return {};
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

template <class Buffer>
bool ReadInto(const std::filesystem::path& file, std::uint64_t maxBytes, Buffer& out, std::string& error) {
  out.clear();
  error.clear();
  auto fail = [&](std::string why) {
    Buffer().swap(out);
    error = std::move(why);
    return false;
  };
  // Looked at before opening: opening a device may already do something.
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return fail(Failure(errno));
  if (std::string problem = KindProblem(st, maxBytes); !problem.empty()) return fail(problem);
  const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return fail(Failure(errno));
  // What was opened may not be what was looked at a moment ago.
  if (::fstat(fd.get(), &st) != 0) return fail(Failure(errno));
  if (std::string problem = KindProblem(st, maxBytes); !problem.empty()) return fail(problem);

  // One byte past the cap tells a file that grew (or a pipe that goes on) from one that fits.
  const std::uint64_t limit = maxBytes + 1;
  constexpr std::uint64_t kChunk = 64 * 1024;
  std::uint64_t want = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) + 1 : kChunk;
  std::uint64_t total = 0;
  out.resize(static_cast<std::size_t>(std::min(want, limit)));
  while (true) {
    if (total == out.size()) {
      if (total >= limit) break;
      out.resize(static_cast<std::size_t>(std::min(limit, std::max(total * 2, total + kChunk))));
    }
    const ssize_t n = ::read(fd.get(), reinterpret_cast<char*>(out.data()) + total, out.size() - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(Failure(errno));
    }
    if (n == 0) break;
    total += static_cast<std::uint64_t>(n);
  }
  if (total > maxBytes) return fail("holds more than the " + SizeText(maxBytes) + " such a file may hold");
  out.resize(static_cast<std::size_t>(total));
  return true;
}

}  // namespace

bool ReadLocalFile(const std::filesystem::path& file, std::uint64_t maxBytes, std::string& out, std::string& error) {
  return ReadInto(file, maxBytes, out, error);
}

bool ReadLocalFile(const std::filesystem::path& file, std::uint64_t maxBytes, std::vector<std::uint8_t>& out,
                   std::string& error) {
  return ReadInto(file, maxBytes, out, error);
}

}  // namespace eng
