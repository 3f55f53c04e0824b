// A stand-in for a full dialog repaint: a 600 x 500 buffer filled with 30
// rectangles and 30 text labels, then the same with every label measured
// and laid out in its box as WinDrawText does.
#include <benchmark/benchmark.h>

#include <string>

#include "gpi/canvas.h"
#include "gpi/font_cache.h"
#include "gpi/png_writer.h"
#include "gpi/text.h"
#include "gpi/text_box.h"
#include "os2.h"

namespace {

using namespace os2::gpi;

constexpr int kWidth = 600, kHeight = 500, kItems = 30;

// The tilde marks the mnemonic letter, which DT_MNEMONIC in paint_dialog handles. With 30 items
// and 10 labels, each label is used three times.
const char* const kLabels[] = {"~Save", "~Reload", "~Clear", "~Help", "Window List", "Objects", "Options",
                               "About", "Upper left corner", "Move windows to the pointer"};

// Lays the items out in three columns and ten rows, spaced 195 and 48 pixels apart. Item 29 is in
// column 2, row 9, giving {400, 442, 580, 482}, which still fits the 600 x 500 buffer.
Rect item_rect(int i) {
  const int column = i % 3, row = i / 3;
  return {10 + column * 195, 10 + row * 48, 10 + column * 195 + 180, 10 + row * 48 + 40};
}

// Later steps draw over earlier ones, so the order is background, button face, bevel, then label.
// The inset of 3 keeps the text box clear of the 2-pixel bevel.
void paint_dialog(Canvas& canvas, const Font& font) {
  canvas.fill_rect({0, 0, kWidth, kHeight}, *color_from_index(SYSCLR_DIALOGBACKGROUND));
  for (int i = 0; i < kItems; ++i) {
    const Rect r = item_rect(i);
    canvas.fill_rect(r, *color_from_index(SYSCLR_BUTTONMIDDLE));
    canvas.draw_bevel(r, *color_from_index(SYSCLR_BUTTONLIGHT), *color_from_index(SYSCLR_BUTTONDARK), 2);
    draw_text_box(&canvas, font, kLabels[i % std::size(kLabels)], r.inset(3), 0, 0,
                  DT_CENTER | DT_VCENTER | DT_MNEMONIC);
  }
}

void BM_DialogRepaint(benchmark::State& state) {
  auto font = open_font_by_name("9.Helv");
  PixelBuffer buffer(kWidth, kHeight);
  Canvas canvas(buffer);
  paint_dialog(canvas, *font);  // glyphs rendered once, as after the first paint
  for (auto _ : state) {
    paint_dialog(canvas, *font);
    benchmark::DoNotOptimize(buffer.pixels().data());
  }
}
BENCHMARK(BM_DialogRepaint)->Unit(benchmark::kMicrosecond);

// Draws at a fixed point 10 pixels above each item's bottom, with no box layout. The buffer is not
// cleared between passes.
void BM_TextLabels(benchmark::State& state) {
  auto font = open_font_by_name("9.Helv");
  PixelBuffer buffer(kWidth, kHeight, 0xffffff);
  Canvas canvas(buffer);
  for (auto _ : state)
    for (int i = 0; i < kItems; ++i)
      draw_text(canvas, *font, {item_rect(i).left, item_rect(i).bottom + 10}, kLabels[i % std::size(kLabels)], 0);
}
BENCHMARK(BM_TextLabels)->Unit(benchmark::kMicrosecond);

// Fills alone: 30 rectangles of 180 x 40 make 216,000 pixels a pass.
void BM_Rectangles(benchmark::State& state) {
  PixelBuffer buffer(kWidth, kHeight);
  Canvas canvas(buffer);
  for (auto _ : state)
    for (int i = 0; i < kItems; ++i) canvas.fill_rect(item_rect(i), 0xcccccc);
}
BENCHMARK(BM_Rectangles)->Unit(benchmark::kMicrosecond);

void BM_EncodePng(benchmark::State& state) {
  auto font = open_font_by_name("9.Helv");
  PixelBuffer buffer(kWidth, kHeight);
  Canvas canvas(buffer);
  // Painted once before the loop, so the encoder gets dialog content and the timing covers
  // encoding alone.
  paint_dialog(canvas, *font);
  for (auto _ : state) benchmark::DoNotOptimize(encode_png(buffer));
}
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
