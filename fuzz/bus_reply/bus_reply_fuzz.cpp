// Bytes from the line as the reply to a request: the first input byte chooses
// scrambling and the key, the rest arrive one by one.
#include <cstddef>
#include <cstdint>

#include "protocol/enumeration_answer.h"
#include "protocol/frame_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  krymsbus::ReplyDecoder decoder;
  const std::uint8_t key = data[0];
  decoder.Start((key & 1) != 0, key);
  for (std::size_t index = 1; index < size; ++index) {
    const auto state = decoder.Feed(data[index]);
    if (state == krymsbus::ReplyDecoder::State::kBroken) break;
    if (state == krymsbus::ReplyDecoder::State::kComplete) {
      if (decoder.ChecksumRight()) krymsbus::ParseEnumerationAnswer(decoder.Data());
      break;
    }
  }
  return 0;
}
