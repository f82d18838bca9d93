/*
 * Turns texts into binarised strips, reads the strips back and counts the differences. Both the
 * text and the cells read are reduced to integer keys, so the scoring compares plain numbers and
 * needs no knowledge of encodings or classes. RenderFieldStrip stores the expected keys with the
 * pixels, ReadRenderedStrip produces the keys read, and ReadingErrors compares the two lists.
 * TextsFitTheModel tells beforehand whether a model with a given number of hanzi classes can know
 * the texts at all.
 */
#include "recognition/travel/ocr/tests/rendered_field_strips.h"

#include <algorithm>

#include "common/text/gbk.h"
#include "recognition/travel/decision/latin_class_chars.h"
#include "recognition/travel/model/ocr_records.h"
#include "recognition/travel/ocr/field_strip_reader.h"

namespace mirrit::travel::testing {
namespace {

// Lifts hanzi classes clear of the ASCII codes; without it class 65 would equal the letter A.
constexpr int kHanziKey = 100000;

// Character keys of a UTF-8 text; spaces are left out.
std::vector<int> KeysOf(const std::string& text) {
  std::vector<int> keys;
  const std::string gbk = korvan::text::Utf8ToGbkLossy(text);
  for (std::size_t k = 0; k < gbk.size(); ++k) {
    const auto b1 = static_cast<unsigned char>(gbk[k]);
    if (b1 < 0x80) {
      if (b1 != ' ') keys.push_back(b1);
      continue;
    }
    if (k + 1 >= gbk.size()) break;
    const auto b2 = static_cast<unsigned char>(gbk[++k]);
    // Level-1 hanzi: their class is their place in code order.
    if (b1 >= 0xB0 && b1 <= 0xD7 && b2 >= 0xA1 && b2 <= 0xFE) {
      // Each lead byte covers 94 trail bytes, A1 to FE. 北 is B1 B1, so its class is 1 * 94 + 16 =
      // 110 and its key 100110.
      keys.push_back(kHanziKey + (b1 - 0xB0) * 94 + (b2 - 0xA1));
    } else {
      // Differs from the -1 of an unreadable cell, so such a character counts as an error whatever
      // was read.
      keys.push_back(-2);
    }
  }
  return keys;
}

}  // namespace

std::vector<std::string> FieldTexts() {
  return {
      // Names.
      "陈冰",
      "曹斌",
      "白彬",
      "蔡春",
      "程诚",
      "崔波",
      "常宝",
      "鲍超",
      "柏川",
      "陈丛安",
      // Places.
      "北安",
      "长春",
      "滨城",
      "保城",
      "八达",
      "北仓",
      "长城",
      "宝安",
      "成安",
      "昌北",
      // Dates.
      "1985.08.21",
      "2019-12-03",
      "20240517",
      "1962 04 30",
      // Mixed.
      "C12345678",
      "北安2019",
      "陈冰 AB8",
      "长春 06",
      "E98765432",
      "白彬 1993.5",
  };
}

std::vector<std::string> TenHanziTexts() {
  return {"长春北安常宝滨城陈冰", "曹斌白彬蔡春程诚崔波", "鲍超柏川陈丛保城八达", "宝安成安长城北仓昌北"};
}

// These go beyond the small model's classes: 张 (D5 C5) is class 37 * 94 + 36 = 3514, so
// TextsFitTheModel refuses the list at its default limit.
std::vector<std::string> FullModelTexts() {
  return {
      // Names.
      "张伟",
      "王芳",
      "李娜",
      "刘洋",
      "陈静",
      "杨帆",
      "黄磊",
      "赵敏",
      "周杰",
      "吴刚",
      "欧阳明",
      "孙小红",
      // Places.
      "北京",
      "上海",
      "广州",
      "厦门",
      "天津",
      "重庆",
      "南京",
      "杭州",
      "武汉",
      "西安市",
      "广东省",
      "香港",
      "澳门",
      // Dates.
      "2023年05月16日",
      "1978年11月02日",
      "2031.07.09",
      // Mixed.
      "广东省广州市",
      "北京 K1234567",
      "上海 2019",
      "香港 C08812345",
  };
}

RenderedStrip RenderFieldStrip(cardrender::TextDrawer& drawer, const std::string& text, int size, int embolden) {
  cardrender::TextStyle style;
  style.pixel_size = size;
  style.embolden_64 = embolden;
  cardrender::Canvas measure(8, 8, 255.0f);
  const cardrender::DrawnText dry = drawer.Draw(measure, text, 0, size, style, true);
  const int margin = size / 3;
  // Takes the larger of pen end and ink edge, so that a glyph reaching past its advance is not cut
  // off. At size 42 the margin is 14, the height 70 and the text is drawn at row 14 + 36 = 50.
  const int width = std::max(dry.end_x, dry.box.right + 1) + 2 * margin;
  const int height = size + 2 * margin;
  cardrender::Canvas canvas(width, height, 255.0f);
  drawer.Draw(canvas, text, margin, margin + size * 7 / 8, style);
  RenderedStrip strip;
  strip.text = text;
  strip.width = width;
  strip.height = height;
  strip.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      strip.pixels[static_cast<std::size_t>(y) * width + x] = canvas.At(x, y) < 128 ? 1 : 0;
  }
  strip.truth = KeysOf(text);
  return strip;
}

std::vector<int> ReadRenderedStrip(const RenderedStrip& strip) {
  std::vector<FieldCell> out(kFieldCellRoom + 2);
  const int w = strip.width;
  const int h = strip.height;
  // Each range is packed into one int, first value in the low 16 bits and last in the high 16; the
  // size packs width low and height high. Width and height must therefore stay below 32768.
  const int n =
      RecogFieldStrip(strip.pixels.data(), w, 0 + ((w - 1) << 16), 0 + ((h - 1) << 16), w + (h << 16), out.data(), 0);
  std::vector<int> keys;
  for (int k = 0; k < n; ++k) {
    const int cls = out[k].cls[0];
    if (cls >= 0 && cls < kLatinClassBase) {
      keys.push_back(kHanziKey + cls);
    } else if (cls >= kLatinClassBase && cls <= 9002) {
      keys.push_back(LatinClassChar(cls - kLatinClassBase));
    } else {
      keys.push_back(-1);
    }
  }
  return keys;
}

int ReadingErrors(const std::vector<int>& truth, const std::vector<int>& read) {
  std::vector<int> row(read.size() + 1);
  for (std::size_t j = 0; j <= read.size(); ++j) row[j] = static_cast<int>(j);
  // One row of the distance table is kept; `diagonal` saves the upper-left value before it is
  // overwritten. For truth AB and read B the last entry goes 1, 1, 1: one error. An empty reading
  // costs the full length of the truth.
  for (std::size_t i = 1; i <= truth.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= read.size(); ++j) {
      const int up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (truth[i - 1] == read[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[read.size()];
}

bool TextsFitTheModel(const std::vector<std::string>& texts, int limit) {
  for (const std::string& text : texts) {
    for (int key : KeysOf(text)) {
      // ASCII keys lie far below kHanziKey and pass at any limit; with limit 470 the highest hanzi
      // key accepted is 100469.
      if (key == -2 || key >= kHanziKey + limit) return false;
    }
  }
  return true;
}

}  // namespace mirrit::travel::testing
