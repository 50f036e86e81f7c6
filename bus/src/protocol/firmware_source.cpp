/*
 * Offers three origins of text behind one positional read, so the reader above them needs no
 * knowledge of where the bytes come from. The factories at the end pick the implementation and
 * hand its ownership to the caller. A read may return fewer bytes than asked for without being at
 * the end; only a count of 0 means the end.
 */
#include "protocol/firmware_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace krymsbus {
namespace {

class MemoryText final : public FirmwareSource {
 public:
  explicit MemoryText(const char* text) : text_(text) {}

  std::optional<std::size_t> ReadAt(std::uint64_t position, std::span<char> buffer) override {
    // Must come first: past the end, the subtraction below would wrap around.
    if (position >= text_.size()) return 0;
    const auto at = static_cast<std::size_t>(position);
    const std::size_t count = std::min(buffer.size(), text_.size() - at);
    std::memcpy(buffer.data(), text_.data() + at, count);
    return count;
  }

 private:
  // Only a view: the caller's text must outlive this object.
  std::string_view text_;
};

class FileText final : public FirmwareSource {
 public:
  explicit FileText(int fd) : fd_(fd) {}
  ~FileText() override { ::close(fd_); }
  // A copy would close the same descriptor twice.
  FileText(const FileText&) = delete;
  FileText& operator=(const FileText&) = delete;

  // A file that cannot be read at a position (a pipe, a terminal) cannot be
  // read again for a further pass either: it counts as unreadable.
  std::optional<std::size_t> ReadAt(std::uint64_t position, std::span<char> buffer) override {
    // Larger positions would not survive the cast to the signed off_t.
    if (position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return 0;
    for (;;) {
      const ssize_t count = pread(fd_, buffer.data(), buffer.size(), static_cast<off_t>(position));
      if (count >= 0) return static_cast<std::size_t>(count);
      // A read interrupted by a signal is repeated; other errors make the source unreadable.
      if (errno != EINTR) return std::nullopt;
    }
  }

 private:
  int fd_;
};

class CallerStream final : public FirmwareSource {
 public:
  explicit CallerStream(const TStream& stream) : stream_(stream) {}

  std::optional<std::size_t> ReadAt(std::uint64_t position, std::span<char> buffer) override {
    if (textEnd_ && position >= *textEnd_) return 0;
    const std::int64_t got = stream_.Read(stream_.Context, static_cast<std::int64_t>(position),
                                          buffer.data(), static_cast<std::int64_t>(buffer.size()));
    if (got < 0) return std::nullopt;
    std::size_t count = std::min(static_cast<std::size_t>(got), buffer.size());
    const char* zero = static_cast<const char*>(std::memchr(buffer.data(), '\0', count));
    if (zero != nullptr) {
      count = static_cast<std::size_t>(zero - buffer.data());
      // Remembered so that later reads from here on return 0 without calling the stream. With
      // position 512 and the zero at index 10, count is 10 and the text ends at 522.
      textEnd_ = position + count;
    }
    return count;
  }

 private:
  TStream stream_;
  std::optional<std::uint64_t> textEnd_;
};

}  // namespace

std::unique_ptr<FirmwareSource> TextSource(const char* text) {
  return std::make_unique<MemoryText>(text);
}

std::unique_ptr<FirmwareSource> FileSource(const char* path) {
  // Not blocking: opening a named pipe must not wait for a writer.
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  return std::make_unique<FileText>(fd);
}

std::unique_ptr<FirmwareSource> StreamSource(const TStream& stream) {
  return std::make_unique<CallerStream>(stream);
}

}  // namespace krymsbus
