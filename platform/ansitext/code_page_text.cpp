#include "platform/ansitext/code_page_text.h"

#include <iconv.h>

#include <array>
#include <cerrno>

#include "platform/ansitext/ansi_text.h"

namespace {

constexpr int kWindows1252 = 1252;

// The converter's name of a Windows code page number.
std::string ConverterName(int codePage) {
  switch (codePage) {
    case 1200:
      return "UTF-16LE";
    case 1201:
      return "UTF-16BE";
    case 1361:
      return "JOHAB";
    case 20127:
      return "ASCII";
    case 65000:
      return "UTF-7";
    case 65001:
      return "UTF-8";
    default:
      break;
  }
  if (codePage >= 28591 && codePage <= 28605) return "ISO-8859-" + std::to_string(codePage - 28590);
  return "CP" + std::to_string(codePage);
}

// One conversion from UTF-16 to a code page, closed with the object.
class Converter {
 public:
  explicit Converter(int codePage)
      : handle_(iconv_open(ConverterName(codePage).c_str(), "UTF-16LE")) {}
  ~Converter() {
    if (valid()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // The bytes of one character (one or two UTF-16 code units); '?' when the
  // code page cannot hold it.
  std::string convert(const char16_t* units, std::size_t count) {
    std::array<char, 2 * sizeof(char16_t)> in{};
    for (std::size_t i = 0; i < count; ++i) {
      in[2 * i] = static_cast<char>(units[i] & 0xFF);
      in[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
    std::array<char, 16> out{};
    char* inPointer = in.data();
    char* outPointer = out.data();
    std::size_t inLeft = 2 * count;
    std::size_t outLeft = out.size();
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state per character
    const std::size_t converted = iconv(handle_, &inPointer, &inLeft, &outPointer, &outLeft);
    const bool whole =
        converted != static_cast<std::size_t>(-1) &&
        iconv(handle_, nullptr, nullptr, &outPointer, &outLeft) != static_cast<std::size_t>(-1);
    // A lossy conversion counts characters it replaced; those are misses too.
    if (!whole || converted > 0 || inLeft != 0) return "?";
    return std::string(out.data(), outPointer);
  }

 private:
  iconv_t handle_;
};

std::string FittingPrefix(const std::string& bytes, std::size_t maxBytes) {
  return bytes.size() <= maxBytes ? bytes : bytes.substr(0, maxBytes);
}

}  // namespace

std::string TextToCodePage(const QString& text, int codePage, std::size_t maxBytes) {
  Converter converter(codePage);
  if (codePage == kWindows1252 || !converter.valid())
    return FittingPrefix(TextToAnsi(text), maxBytes);
  std::string bytes;
  const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const bool pair =
        text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    const std::string character = converter.convert(units + i, pair ? 2 : 1);
    if (bytes.size() + character.size() > maxBytes) break;
    bytes += character;
    if (pair) ++i;
  }
  return bytes;
}
