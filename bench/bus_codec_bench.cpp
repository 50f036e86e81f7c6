// The frame codec and the firmware line parser, on their own.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "protocol/firmware_lines.h"
#include "protocol/frame_codec.h"

namespace {

void EncodeRequestOfFullBody(benchmark::State& state) {
  // The request is built once, ahead of the loop, so only its encoding is timed. The result of
  // BuildRequest is dereferenced unchecked, so the body must stay one it accepts.
  const std::vector<std::uint8_t> body(253, 0xEF);
  const auto plain = krymsbus::BuildRequest(7, body);
  for (auto _ : state) benchmark::DoNotOptimize(krymsbus::EncodeRequest(*plain, 0x1F));
}
BENCHMARK(EncodeRequestOfFullBody);

void DecodeReplyOfFullData(benchmark::State& state) {
  std::vector<std::uint8_t> plain{255, 100};
  // Keeps the two leading bytes and appends 252 of 0x42, 254 plain bytes in all.
  plain.resize(254, 0x42);
  std::uint8_t checksum = 0;
  const auto line = krymsbus::EncodeReply(plain, true, 0x33, checksum);
  for (auto _ : state) {
    krymsbus::ReplyDecoder decoder;
    decoder.Start(true, 0x33);
    for (const std::uint8_t b : line) decoder.Feed(b);
    benchmark::DoNotOptimize(decoder.ChecksumRight());
  }
  // Counts the encoded bytes fed to the decoder, not the 254 plain ones.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(DecodeReplyOfFullData);

void ParseFirmwareFile(benchmark::State& state) {
  std::string text(krymsbus::kFirmwareHeader);
  text += "\r\n";
  // Each line takes 67 bytes: the colon, 64 digits and CR LF, so 4000 lines add 268,000 bytes.
  for (int line = 0; line < 4000; ++line) text += ":" + std::string(64, 'A') + "\r\n";
  for (auto _ : state) {
    // Source and reader are made anew each pass, so every pass starts at the header, which is read
    // before the lines are checked.
    const auto source = krymsbus::TextSource(text.c_str());
    krymsbus::FirmwareReader reader(*source);
    reader.ReadHeader();
    benchmark::DoNotOptimize(reader.CheckAll());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ParseFirmwareFile);

}  // namespace
