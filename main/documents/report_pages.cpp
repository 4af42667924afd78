#include "main/documents/report_pages.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "common/text/numeric.h"
#include "common/text/picture.h"
#include "common/text/text.h"

namespace tw {

namespace {

// A home printer keeps about 6 mm free at each edge; 15 mm leaves room to spare.
constexpr double kMargin = 42.5;
// No text is set smaller than this, whatever has to fit.
constexpr double kSmallest = 8.0;
constexpr const char* kFamily = "DejaVu Sans";

struct Rgb {
  double r, g, b;
};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGrey{0.35, 0.35, 0.35};
constexpr Rgb kRule{0.6, 0.6, 0.6};
constexpr Rgb kTrack{0.9, 0.9, 0.9};
constexpr Rgb kBar{0.33, 0.48, 0.65};
constexpr Rgb kStripe{0.95, 0.95, 0.95};

std::string trimmedLeft(std::string text) {
  size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}

// A figure through its picture, without the picture's padding.
std::string figure(double value, std::string_view picture) { return trimmedLeft(formatPicture(value, picture)); }
// As the report screens show it, without their padding.
std::string averageText(const WeightedAverage& average) { return trimmedLeft(average.shown("N/A")); }
std::string countOf(float count, const char* one, const char* many) {
  return figure(count, "##,###") + (count == 1 ? one : many);
}

enum class Align { Left, Right, Centre };

struct Font {
  double size = 9;
  bool bold = false;
  bool condensed = false;
};

// One PDF document being drawn: a cairo surface writing into memory and one
// pango layout reused for every piece of text.
class Pdf {
 public:
  explicit Pdf(PaperSize paper) : paper_(paper) {
    surface_ = cairo_pdf_surface_create_for_stream(&Pdf::append, &bytes_, paper.width, paper.height);
    cr_ = cairo_create(surface_);
    context_ = pango_cairo_create_context(cr_);
    // Text as the page shows it, not as the screen's pixel grid would round it.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    layout_ = pango_layout_new(context_);
  }
  ~Pdf() {
    for (auto& [key, layout] : laidOut_) g_object_unref(layout);
    for (auto& [key, description] : fonts_) pango_font_description_free(description);
    g_object_unref(layout_);
    g_object_unref(context_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Pdf(const Pdf&) = delete;
  Pdf& operator=(const Pdf&) = delete;

  double width() const { return paper_.width; }
  double height() const { return paper_.height; }
  double left() const { return kMargin; }
  double right() const { return paper_.width - kMargin; }
  double top() const { return kMargin; }
  double bottom() const { return paper_.height - kMargin; }
  double textWidth() const { return right() - left(); }

  // Text with its top at y. Right and centred text are placed against x
  // within `box` points; with `box` set, left text longer than it ends in "…".
  void text(double x, double y, std::string_view text, Font font, Align align = Align::Left, double box = 0,
            Rgb colour = kBlack) {
    PangoLayout* layout = laidOut(text, font, align == Align::Left ? box : 0);
    int w = 0, h = 0;
    pango_layout_get_size(layout, &w, &h);
    double width = static_cast<double>(w) / PANGO_SCALE;
    if (align == Align::Right) x += box - width;
    if (align == Align::Centre) x += (box - width) / 2;
    setColour(colour);
    cairo_move_to(cr_, x, y);
    pango_cairo_show_layout(cr_, layout);
  }
  // Text turned a quarter left, reading upwards, its foot at (x, y).
  void upwardText(double x, double y, std::string_view text, Font font, double box) {
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_rotate(cr_, -M_PI / 2);
    // A layout of its own, laid out for the turned page.
    PangoLayout* layout = pango_cairo_create_layout(cr_);
    prepare(layout, text, font, box);
    int w = 0, h = 0;
    pango_layout_get_size(layout, &w, &h);
    setColour(kBlack);
    cairo_move_to(cr_, 0, -static_cast<double>(h) / PANGO_SCALE);
    pango_cairo_show_layout(cr_, layout);
    g_object_unref(layout);
    cairo_restore(cr_);
  }
  double measure(std::string_view text, Font font) {
    int w = 0, h = 0;
    pango_layout_get_size(laidOut(text, font, 0), &w, &h);
    return static_cast<double>(w) / PANGO_SCALE;
  }

  // Rows of cells in one font, each row `lineHeight` below the last, a cell
  // at its x (from the left end, or to the right end where `right`); a
  // heading row in bold. Drawn with one cairo call per font: a long listing
  // costs the PDF far less so than a layout for each piece of text.
  struct Cell {
    std::string text;
    double at;
    bool right = false;
  };
  struct Row {
    std::vector<Cell> cells;
    bool heading = false;
  };
  void rows(double x, double y, const std::vector<Row>& rows, Font font, double lineHeight) {
    Font bold = font;
    bold.bold = true;
    // In the order the fonts first come, so the same rows give the same page.
    std::vector<std::pair<PangoFont*, std::vector<cairo_glyph_t>>> byFont;
    auto glyphsOf = [&](PangoFont* font) -> std::vector<cairo_glyph_t>& {
      for (auto& [known, glyphs] : byFont)
        if (known == font) return glyphs;
      return byFont.emplace_back(font, std::vector<cairo_glyph_t>{}).second;
    };
    double top = y;
    for (const Row& row : rows) {
      for (const Cell& cell : row.cells) {
        const Shaper& shaper = shapedText(cell.text, row.heading ? bold : font);
        const ShapedText& shaped = shaper.last->second;
        double left = x + (cell.right ? cell.at - shaped.width : cell.at);
        double baseline = top + shaped.baseline;
        for (uint32_t g = shaped.first; g < shaped.first + shaped.count; ++g) {
          const Shaper::Glyph& glyph = shaper.glyphs[g];
          glyphsOf(shaper.fonts[glyph.font]).push_back({glyph.index, left + glyph.x, baseline + glyph.y});
        }
      }
      top += lineHeight;
    }
    setColour(kBlack);
    for (auto& [pangoFont, glyphs] : byFont) {
      cairo_set_scaled_font(cr_, pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(pangoFont)));
      cairo_show_glyphs(cr_, glyphs.data(), static_cast<int>(glyphs.size()));
    }
  }

  // The text cut to the width, ending in "…" when cut. Widths are those of
  // the characters one by one (kerning only narrows a text), so a text said
  // to fit does fit.
  std::string fitted(const std::string& text, Font font, double width) {
    double used = 0;
    double ellipsis = advance(0x2026, font);
    size_t fits = 0;  // bytes that fit with an ellipsis after them
    for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p)) {
      double next = used + advance(g_utf8_get_char(p), font);
      if (next + ellipsis <= width) fits = static_cast<size_t>(g_utf8_next_char(p) - text.c_str());
      used = next;
    }
    if (used <= width) return text;
    return text.substr(0, fits) + "\u2026";
  }

  void fill(double x, double y, double w, double h, Rgb colour) {
    setColour(colour);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
  }
  void frame(double x, double y, double w, double h, Rgb colour, double line = 0.5) {
    setColour(colour);
    cairo_set_line_width(cr_, line);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_stroke(cr_);
  }
  void rule(double x1, double y, double x2, Rgb colour = kRule, double line = 0.5) {
    setColour(colour);
    cairo_set_line_width(cr_, line);
    cairo_move_to(cr_, x1, y);
    cairo_line_to(cr_, x2, y);
    cairo_stroke(cr_);
  }
  void vertical(double x, double y1, double y2, Rgb colour, double line = 0.5) {
    setColour(colour);
    cairo_set_line_width(cr_, line);
    cairo_move_to(cr_, x, y1);
    cairo_line_to(cr_, x, y2);
    cairo_stroke(cr_);
  }

  void newPage() { cairo_show_page(cr_); }

  // The document's title and date of creation (the date made, at noon, so
  // the same pages on the same day are the same bytes).
  void describe(const std::string& title, const std::tm& made) {
    char date[64];
    std::snprintf(date, sizeof date, "%04d-%02d-%02dT12:00:00", made.tm_year + 1900, made.tm_mon + 1, made.tm_mday);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Tallywick");
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, date);
  }

  PdfDocument finish() {
    cairo_surface_finish(surface_);
    cairo_status_t status = cairo_status(cr_);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface_);
    if (status != CAIRO_STATUS_SUCCESS) return {{}, cairo_status_to_string(status)};
    return {std::move(bytes_), {}};
  }

 private:
  static cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  }
  // A text shaped once and kept for this thread: the items of a grade book
  // (their dates, comments, weights and grades) come back in every student's
  // report, and the threads make one report after another. The glyphs of all
  // texts stand in one pool, each in a few bytes: a full grade book shapes
  // thousands of texts on every thread.
  struct ShapedText {
    uint32_t first = 0, count = 0;  // in the pool
    float width = 0, baseline = 0;
  };
  struct Shaper {
    struct Glyph {
      uint32_t index;
      uint16_t font;  // in `fonts`
      float x, y;
    };
    PangoContext* context = nullptr;
    PangoLayout* layout = nullptr;
    std::unordered_map<std::string, ShapedText> shaped;
    std::unordered_map<std::string, ShapedText>::const_iterator last;  // the text shaped or found last
    std::vector<Glyph> glyphs;
    std::vector<PangoFont*> fonts;  // held here
    ~Shaper() { clear(); }
    void clear() {
      for (PangoFont* font : fonts) g_object_unref(font);
      fonts.clear();
      shaped.clear();
      glyphs.clear();
      if (layout) g_object_unref(layout);
      if (context) g_object_unref(context);
      layout = nullptr;
      context = nullptr;
    }
    uint16_t fontNumber(PangoFont* font) {
      auto found = std::find(fonts.begin(), fonts.end(), font);
      if (found != fonts.end()) return static_cast<uint16_t>(found - fonts.begin());
      fonts.push_back(static_cast<PangoFont*>(g_object_ref(font)));
      return static_cast<uint16_t>(fonts.size() - 1);
    }
  };
  static constexpr size_t kMostShaped = 50000;
  // The shaper of this thread, its `last` the text asked for.
  const Shaper& shapedText(const std::string& text, Font font) {
    thread_local Shaper shaper;
    if (shaper.shaped.size() >= kMostShaped) shaper.clear();
    if (!shaper.context) {
      shaper.context = pango_font_map_create_context(pango_cairo_font_map_get_default());
      pango_cairo_context_set_font_options(shaper.context, pango_cairo_context_get_font_options(context_));
      shaper.layout = pango_layout_new(shaper.context);
    }
    std::string key = text;
    key += '\0';
    key += fontTag(font);
    auto found = shaper.shaped.find(key);
    if (found != shaper.shaped.end()) {
      shaper.last = found;
      return shaper;
    }
    ShapedText out;
    out.first = static_cast<uint32_t>(shaper.glyphs.size());
    prepare(shaper.layout, text, font, 0);
    out.baseline = static_cast<float>(pango_layout_get_baseline(shaper.layout)) / PANGO_SCALE;
    int w = 0, h = 0;
    pango_layout_get_size(shaper.layout, &w, &h);
    out.width = static_cast<float>(w) / PANGO_SCALE;
    PangoLayoutIter* iter = pango_layout_get_iter(shaper.layout);
    do {
      PangoGlyphItem* run = pango_layout_iter_get_run_readonly(iter);
      if (!run) continue;
      PangoRectangle logical;
      pango_layout_iter_get_run_extents(iter, nullptr, &logical);
      uint16_t runFont = shaper.fontNumber(run->item->analysis.font);
      int at = logical.x;
      for (int g = 0; g < run->glyphs->num_glyphs; ++g) {
        const PangoGlyphInfo& info = run->glyphs->glyphs[g];
        if (info.glyph != PANGO_GLYPH_EMPTY && !(info.glyph & PANGO_GLYPH_UNKNOWN_FLAG))
          shaper.glyphs.push_back({info.glyph, runFont, static_cast<float>(at + info.geometry.x_offset) / PANGO_SCALE,
                                   static_cast<float>(info.geometry.y_offset) / PANGO_SCALE});
        at += info.geometry.width;
      }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    out.count = static_cast<uint32_t>(shaper.glyphs.size()) - out.first;
    shaper.last = shaper.shaped.emplace(std::move(key), out).first;
    return shaper;
  }
  // Two characters that tell the fonts apart: the size in quarter points, the weight and the width.
  static std::string fontTag(Font font) {
    std::string tag(2, '\0');
    tag[0] = static_cast<char>(static_cast<int>(std::lround(font.size * 4)) & 0xff);
    tag[1] = static_cast<char>(1 + (font.bold ? 2 : 0) + (font.condensed ? 4 : 0));
    return tag;
  }
  double advance(gunichar c, Font font) {
    auto key = std::make_pair(c, std::make_tuple(font.size, font.bold, font.condensed));
    auto found = advances_.find(key);
    if (found != advances_.end()) return found->second;
    char utf8[8] = {};
    g_unichar_to_utf8(c, utf8);
    prepare(layout_, utf8, font, 0);
    int w = 0, h = 0;
    pango_layout_get_size(layout_, &w, &h);
    double width = static_cast<double>(w) / PANGO_SCALE;
    advances_.emplace(key, width);
    return width;
  }
  void setColour(Rgb c) { cairo_set_source_rgb(cr_, c.r, c.g, c.b); }
  void prepare(PangoLayout* layout, std::string_view text, Font font, double box) {
    pango_layout_set_font_description(layout, fontFor(font));
    pango_layout_set_width(layout, box > 0 ? static_cast<int>(box * PANGO_SCALE) : -1);
    pango_layout_set_ellipsize(layout, box > 0 ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  }
  // The text laid out. Short texts come back many times on a page (the
  // calendar's letters, dates, weights, grades): each is laid out once.
  PangoLayout* laidOut(std::string_view text, Font font, double box) {
    if (text.size() > kLongestKept || laidOut_.size() >= kMostKept) {
      prepare(layout_, text, font, box);
      return layout_;
    }
    std::string key(text);
    key += '\0';
    key += std::to_string(font.size) + (font.bold ? "b" : "") + (font.condensed ? "c" : "") + std::to_string(box);
    auto found = laidOut_.find(key);
    if (found != laidOut_.end()) return found->second;
    PangoLayout* layout = pango_layout_new(context_);
    prepare(layout, text, font, box);
    laidOut_.emplace(std::move(key), layout);
    return layout;
  }
  const PangoFontDescription* fontFor(Font font) {
    font.size = std::max(font.size, kSmallest);
    auto key = std::make_tuple(font.size, font.bold, font.condensed);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, kFamily);
    pango_font_description_set_absolute_size(description, font.size * PANGO_SCALE);
    pango_font_description_set_weight(description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    if (font.condensed) pango_font_description_set_stretch(description, PANGO_STRETCH_CONDENSED);
    fonts_.emplace(key, description);
    return description;
  }

  PaperSize paper_;
  std::string bytes_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
  PangoContext* context_;
  PangoLayout* layout_;  // for the texts not kept
  static constexpr size_t kLongestKept = 16, kMostKept = 4096;
  std::unordered_map<std::string, PangoLayout*> laidOut_;
  std::map<std::pair<gunichar, std::tuple<double, bool, bool>>, double> advances_;
  std::map<std::tuple<double, bool, bool>, PangoFontDescription*> fonts_;
};

std::string schoolYearText(int firstYear) {
  char text[32];
  std::snprintf(text, sizeof text, "%d\u2013%02d", firstYear, (firstYear + 1) % 100);
  return text;
}

// ---------------------------------------------------------------------------
// The attendance calendar

// How a day is drawn: its colour, the letter in its cell and its legend text.
struct DayLook {
  Rgb colour;
  const char* letter;
  const char* legend;
};
enum DayKind { Present, Tardy, Absent, HalfDay, Suspended, Holiday, Conference, NoSchool, NothingRecorded, OtherCode };
constexpr DayLook kLooks[] = {
    {{0.72, 0.88, 0.63}, "P", "Present"},         {{1.00, 0.88, 0.54}, "T", "Tardy"},
    {{0.96, 0.64, 0.64}, "A", "Absent"},          {{0.66, 0.83, 0.96}, "H", "Half day"},
    {{0.83, 0.71, 0.91}, "S", "Suspended"},       {{0.78, 0.78, 0.78}, "X", "Holiday"},
    {{0.97, 0.77, 0.62}, "C", "Conference"},      {{0.93, 0.93, 0.93}, "N", "No school"},
    {{1.00, 1.00, 1.00}, "", "Nothing recorded"}, {{1.00, 1.00, 1.00}, "?", "Other code"},
};

// The codes as the totals take them: each also in its all-capital form.
DayKind kindOf(std::string_view code) {
  static const std::pair<std::string_view, DayKind> kCodes[] = {
      {"Pr", Present},    {"PR", Present},    {"Ta", Tardy},    {"TA", Tardy},
      {"Ab", Absent},     {"AB", Absent},     {"Hd", HalfDay},  {"HD", HalfDay},
      {"Su", Suspended},  {"SU", Suspended},  {"Ho", Holiday},  {"HO", Holiday},
      {"Cf", Conference}, {"CF", Conference}, {"Ns", NoSchool}, {"--", NothingRecorded}};
  for (const auto& [text, kind] : kCodes)
    if (code == text) return kind;
  return OtherCode;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
// 0 Sunday .. 6 Saturday
int weekday(int year, int month, int day) {
  std::tm date{};
  date.tm_year = year - 1900;
  date.tm_mon = month - 1;
  date.tm_mday = day;
  date.tm_hour = 12;
  timegm(&date);
  return date.tm_wday;
}

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

constexpr double kCalendarGap = 8;
constexpr double kCellHeight = 9.5;
double calendarHeight() { return 2 * (11 + 10 + 6 * kCellHeight) + kCalendarGap; }

// Twelve month grids, September to August, six to a row, each day a cell in
// its code's colour with the code's letter (so a black and white copy reads
// as well). 29 February has a record every year; it is drawn in leap years.
void drawCalendar(Pdf& pdf, double y, const ClassReport& report, const StudentYear& year) {
  double gridWidth = (pdf.textWidth() - 5 * kCalendarGap) / 6;
  double cell = gridWidth / 7;
  const Font title{8, true}, small{8};
  int i = 0;
  for (const CalendarMonth& month : schoolYearMonths()) {
    int calendarYear = month.month >= 9 ? report.firstYear : report.firstYear + 1;
    double x = pdf.left() + (i % 6) * (gridWidth + kCalendarGap);
    double top = y + (i / 6) * (11 + 10 + 6 * kCellHeight + kCalendarGap);
    ++i;
    pdf.text(x, top, std::string(kMonthNames[month.month - 1]) + " " + std::to_string(calendarYear), title);
    for (int d = 0; d < 7; ++d)
      pdf.text(x + d * cell, top + 11, std::string(1, "SMTWTFS"[d]), small, Align::Centre, cell, kGrey);
    int days = month.month == 2 && !isLeapYear(calendarYear) ? 28 : month.days;
    int column = weekday(calendarYear, month.month, 1);
    int row = 0;
    for (int day = 1; day <= days; ++day) {
      int record = month.firstRecord + day - 1;
      const DayLook& look =
          kLooks[record <= static_cast<int>(year.days.size()) ? kindOf(year.day(record).code) : NothingRecorded];
      double cx = x + column * cell, cy = top + 21 + row * kCellHeight;
      pdf.fill(cx, cy, cell, kCellHeight, look.colour);
      pdf.frame(cx, cy, cell, kCellHeight, kRule, 0.3);
      if (*look.letter) pdf.text(cx, cy + 0.5, look.letter, title, Align::Centre, cell);
      if (++column == 7) {
        column = 0;
        ++row;
      }
    }
  }
}

// The key to the calendar's colours and letters, in two columns.
void drawLegend(Pdf& pdf, double x, double y, bool withOtherCode) {
  const Font small{8};
  int shown = withOtherCode ? OtherCode + 1 : OtherCode;
  for (int k = 0; k < shown; ++k) {
    double lx = x + (k / 5) * 95, ly = y + (k % 5) * 11;
    pdf.fill(lx, ly, 11, 9.5, kLooks[k].colour);
    pdf.frame(lx, ly, 11, 9.5, kRule, 0.3);
    pdf.text(lx, ly, kLooks[k].letter, Font{8, true}, Align::Centre, 11);
    pdf.text(lx + 15, ly, kLooks[k].legend, small);
  }
}

// ---------------------------------------------------------------------------
// A student's report

class StudentPages {
 public:
  StudentPages(Pdf& pdf, const ClassReport& report, const StudentReport& student, const std::string& madeOn)
      : pdf_(pdf),
        report_(report),
        student_(student),
        madeOn_(madeOn),
        name_(printedText(student.record.studentName)) {}

  void draw() {
    firstPageHeading();
    attendance();
    gradeAverages();
    gradedItems();
    footer();
  }

 private:
  static constexpr Font kBody{9}, kLabel{9}, kSection{11, true}, kSmall{8};

  // Moves to a new page when `height` points do not fit on this one.
  void ensure(double height) {
    if (y_ + height <= pdf_.bottom() - 14) return;
    footer();
    pdf_.newPage();
    ++page_;
    y_ = pdf_.top();
    pdf_.text(pdf_.left(), y_,
              name_ + " \u2013 student report, school year " + schoolYearText(report_.firstYear) + " (continued)",
              kBody, Align::Left, pdf_.textWidth(), kGrey);
    y_ += 13;
    pdf_.rule(pdf_.left(), y_, pdf_.right());
    y_ += 8;
  }
  void footer() {
    pdf_.text(pdf_.left(), pdf_.bottom() - 9, name_ + " \u2013 page " + std::to_string(page_), kSmall, Align::Right,
              pdf_.textWidth(), kGrey);
  }
  void section(const char* title, double keepWith) {
    ensure(18 + keepWith);
    y_ += 4;
    pdf_.text(pdf_.left(), y_, title, kSection);
    y_ += 15;
    pdf_.rule(pdf_.left(), y_, pdf_.right());
    y_ += 5;
  }
  // "Label value" from x; gives where it ends.
  double labelled(double x, double y, const std::string& label, const std::string& value) {
    pdf_.text(x, y, label, kLabel, Align::Left, 0, kGrey);
    x += pdf_.measure(label, kLabel) + 4;
    pdf_.text(x, y, value, kBody);
    return x + pdf_.measure(value, kBody);
  }

  void firstPageHeading() {
    y_ = pdf_.top();
    pdf_.text(pdf_.left(), y_, "Student report \u2013 school year " + schoolYearText(report_.firstYear), kBody,
              Align::Left, 0, kGrey);
    pdf_.text(pdf_.left(), y_, "Made " + madeOn_, kBody, Align::Right, pdf_.textWidth(), kGrey);
    y_ += 14;
    pdf_.text(pdf_.left(), y_, name_, Font{16, true}, Align::Left, pdf_.textWidth());
    y_ += 24;
    const RosterRecord& r = student_.record;
    double x = labelled(pdf_.left(), y_, "Date of birth", printedText(r.birthDate));
    x = labelled(x + 18, y_, "Sex", printedText(r.sex));
    labelled(x + 18, y_, "Roster slot", std::to_string(student_.slot));
    y_ += 12;
    std::string address = printedText(r.streetAddress);
    for (const std::string& part : {printedText(r.cityState), printedText(r.zipCode)})
      if (!part.empty()) address += (address.empty() ? "" : ", ") + part;
    labelled(pdf_.left(), y_, "Address", address);
    y_ += 12;
    x = labelled(pdf_.left(), y_, "Telephone", printedText(r.telephone));
    labelled(x + 18, y_, "Contact", printedText(r.contactName));
    y_ += 14;
  }

  // The year summary's lines: what it shows, it shows here, with the same
  // figures; no percentage without student days. The days in one column,
  // the five shares of the student days in the next, the calendar's key
  // beside them.
  void attendance() {
    using T = AttendanceTotals;
    const T& t = student_.totals;
    constexpr double kLine = 11, kBlock = 5 * kLine + 6;
    section("Attendance", kBlock + calendarHeight() + 4);
    struct Line {
      const char* label;
      int count;
      std::optional<T::Category> percentage;
    };
    std::vector<Line> days{{"Total days", t.total[T::SchoolDays], {}}}, shares;
    if (t.total[T::SchoolDays] != 0) days.push_back({"Student days", t.studentDays(), {}});
    if (t.studentDays() != 0) {
      days.push_back({"Conference days", t.total[T::Conference], {}});
      days.push_back({"Holidays", t.total[T::Holidays], {}});
      shares = {{"Days present", t.total[T::Present], T::Present},
                {"Days tardy", t.total[T::Tardy], T::Tardy},
                {"Days absent", t.total[T::Absent], T::Absent},
                {"Half days", t.total[T::HalfDays], T::HalfDays},
                {"Suspensions", t.total[T::Suspensions], T::Suspensions}};
    }
    auto column = [&](double x, const std::vector<Line>& lines) {
      double row = y_;
      for (const Line& line : lines) {
        pdf_.text(x, row, line.label, kBody, Align::Left, 0, kGrey);
        pdf_.text(x + 72, row, std::to_string(line.count), kBody, Align::Right, 30);
        if (line.percentage)
          pdf_.text(x + 102, row, figure(t.percentage(*line.percentage), "###.#") + " %", kBody, Align::Right, 42);
        row += kLine;
      }
    };
    column(pdf_.left(), days);
    column(pdf_.left() + 120, shares);
    bool otherCodes = std::any_of(student_.year.days.begin(), student_.year.days.end(),
                                  [](const StudentYear::Day& day) { return kindOf(day.code) == OtherCode; });
    drawLegend(pdf_, pdf_.right() - 190, y_, otherCodes);
    y_ += kBlock;
    drawCalendar(pdf_, y_, report_, student_.year);
    y_ += calendarHeight() + 4;
  }

  // The categories shown: those in use, and any other that holds a grade of
  // this student (the student summary report counts every category).
  std::vector<int> categoriesShown() const {
    std::vector<int> shown;
    for (int c = 1; c <= kCategories; ++c)
      if (isCategoryInUse(report_.index.categoryName(c)) ||
          student_.averages[static_cast<size_t>(c - 1)].category.hasGrades())
        shown.push_back(c);
    return shown;
  }

  void bar(double x, double y, double width, double height, const WeightedAverage& average) {
    pdf_.fill(x, y, width, height, kTrack);
    if (!average.hasGrades()) return;
    double share = std::clamp(static_cast<double>(average.average()) / 100.0, 0.0, 1.0);
    pdf_.fill(x, y, width * share, height, kBar);
  }

  // A category a row, as the summary by student lays it out: the names on
  // one line, under each its average (or N/A) with a bar; the category's
  // own first, with its count of grades.
  void gradeAverages() {
    std::vector<int> shown = categoriesShown();
    constexpr double kBlock = 11 + 11 + 6, kCategoryCell = 150;
    section("Grades", shown.empty() ? 12 : kBlock);
    if (shown.empty()) {
      pdf_.text(pdf_.left(), y_, "No category of the grade book is in use yet.", kBody);
      y_ += 14;
      return;
    }
    const double cell = (pdf_.textWidth() - kCategoryCell) / kSubcategories;
    for (int c : shown) {
      ensure(kBlock);
      const CategoryAverages& averages = student_.averages[static_cast<size_t>(c - 1)];
      double x = pdf_.left();
      pdf_.text(x, y_, printedText(report_.index.categoryName(c)), Font{9, true}, Align::Left, kCategoryCell - 6);
      pdf_.text(x, y_ + 11, averageText(averages.category), Font{9, true}, Align::Right, 30);
      bar(x + 34, y_ + 13, 60, 7, averages.category);
      pdf_.text(x + 98, y_ + 11.5, countOf(averages.category.count, " grade", " grades"), kSmall, Align::Left,
                kCategoryCell - 100, kGrey);
      for (int s = 1; s <= kSubcategories; ++s) {
        double sx = x + kCategoryCell + (s - 1) * cell;
        const WeightedAverage& average = averages.subcategory(s);
        pdf_.text(sx, y_ + 0.5, printedText(report_.index.subcategoryName(c, s)), kSmall, Align::Left, cell - 6, kGrey);
        pdf_.text(sx, y_ + 11, averageText(average), kBody, Align::Right, 28);
        bar(sx + 32, y_ + 13.5, cell - 42, 6, average);
      }
      pdf_.rule(x, y_ + kBlock - 3, pdf_.right(), kTrack);
      y_ += kBlock;
    }
  }

  // Every item that is dated or holds a grade of this student, by category
  // and subcategory, in two columns: date, comment, weight, grade. A column
  // is one block of lines (a full grade book makes thousands of them).
  void gradedItems() {
    std::vector<Pdf::Row> lines;
    const double width = columnWidth(), weightEnd = width - 34, gradeEnd = width;
    for (int c : categoriesShown())
      for (int s = 1; s <= kSubcategories; ++s) {
        bool headed = false;
        for (const GradeItemRecord& item : report_.itemsOf(c, s)) {
          std::string grade = item.grade(student_.slot);
          if (item.isUndated() && !holdsGrade(grade)) continue;
          if (!headed) {
            lines.push_back({{{printedText(report_.index.categoryName(c)) + " \u00b7 " +
                                   printedText(report_.index.subcategoryName(c, s)),
                               0}},
                             true});
            headed = true;
          }
          lines.push_back({{{printedText(item.itemDate), 0},
                            {pdf_.fitted(printedText(item.comment), kSmall, commentWidth()), kCommentAt},
                            {trimmedLeft(printedText(item.weight)), weightEnd, true},
                            {holdsGrade(grade) ? figure(numericValue(grade), "####.##") : "N/A", gradeEnd, true}},
                           false});
        }
      }
    if (lines.empty()) return;
    section("Graded items", 6 * kItemLine);
    const Font headingFont{kSmall.size, true};
    int column = 0;
    double columnTop = y_, lowest = y_;
    size_t next = 0;
    while (next < lines.size()) {
      double x = pdf_.left() + column * (width + kColumnGap);
      pdf_.text(x, y_, "Date", kSmall, Align::Left, 0, kGrey);
      pdf_.text(x + kCommentAt, y_, "Comment", kSmall, Align::Left, 0, kGrey);
      pdf_.text(x, y_, "Weight", kSmall, Align::Right, weightEnd, kGrey);
      pdf_.text(x, y_, "Grade", kSmall, Align::Right, gradeEnd, kGrey);
      size_t room = static_cast<size_t>(std::max(2.0, (pdf_.bottom() - 14 - y_) / kItemLine)) - 1;
      std::vector<Pdf::Row> block;
      // A column that starts inside a subcategory names it again.
      if (!lines[next].heading) {
        size_t heading = next;
        while (!lines[heading].heading) --heading;
        block.push_back(lines[heading]);
        block.back().cells[0].text += " (continued)";
      }
      while (next < lines.size() && block.size() < room) {
        // A heading never ends a column.
        if (lines[next].heading && block.size() + 1 >= room) break;
        block.push_back(lines[next++]);
      }
      for (Pdf::Row& row : block)
        if (row.heading) row.cells[0].text = pdf_.fitted(row.cells[0].text, headingFont, width);
      pdf_.rows(x, y_ + kItemLine, block, kSmall, kItemLine);
      lowest = std::max(lowest, y_ + static_cast<double>(block.size() + 1) * kItemLine);
      if (next == lines.size()) break;
      if (++column < kItemColumns) {
        y_ = columnTop;
      } else {
        y_ = lowest;
        ensure(pdf_.height());  // always a new page
        column = 0;
        columnTop = lowest = y_;
      }
    }
    y_ = lowest;
  }
  static constexpr double kItemLine = 10;
  static constexpr int kItemColumns = 3;
  static constexpr double kColumnGap = 12, kCommentAt = 40;
  double columnWidth() const { return (pdf_.textWidth() - (kItemColumns - 1) * kColumnGap) / kItemColumns; }
  double commentWidth() const { return columnWidth() - kCommentAt - 62; }

  Pdf& pdf_;
  const ClassReport& report_;
  const StudentReport& student_;
  const std::string& madeOn_;
  std::string name_;
  int page_ = 1;
  double y_ = 0;
};

// ---------------------------------------------------------------------------
// The class overview

void drawClassOverview(Pdf& pdf, const ClassReport& report, const std::string& madeOn) {
  using T = AttendanceTotals;
  const Font body{8, false, true}, bodyBold{8, true, true}, section{11, true};
  double y = pdf.top();
  int page = 1;
  auto footer = [&] {
    pdf.text(pdf.left(), pdf.bottom() - 9, "Class overview \u2013 page " + std::to_string(page), Font{8}, Align::Right,
             pdf.textWidth(), kGrey);
  };
  auto ensure = [&](double height) {
    if (y + height <= pdf.bottom() - 14) return;
    footer();
    pdf.newPage();
    ++page;
    y = pdf.top();
  };
  pdf.text(pdf.left(), y, "Class overview \u2013 school year " + schoolYearText(report.firstYear), Font{9}, Align::Left,
           0, kGrey);
  pdf.text(pdf.left(), y, "Made " + madeOn, Font{9}, Align::Right, pdf.textWidth(), kGrey);
  y += 14;
  size_t count = report.students.size();
  pdf.text(pdf.left(), y, std::to_string(count) + (count == 1 ? " student" : " students"), Font{16, true});
  y += 26;

  std::vector<int> categories;
  for (int c = 1; c <= kCategories; ++c)
    if (isCategoryInUse(report.index.categoryName(c))) categories.push_back(c);

  // The table: a student a row, the year summary's student days and
  // percentages, then each category's average as the student summary
  // report has it; the last row the summary by category's figures.
  struct Column {
    std::string heading;
    double width;
  };
  std::vector<Column> columns{{"Student days", 0}, {"Present %", 0},   {"Tardy %", 0},
                              {"Absent %", 0},     {"Half days %", 0}, {"Suspensions %", 0}};
  for (int c : categories) columns.push_back({printedText(report.index.categoryName(c)), 0});
  double nameWidth = 130;
  double columnWidth = std::min(40.0, (pdf.textWidth() - nameWidth) / static_cast<double>(columns.size()));
  double headingHeight = 12;
  for (const Column& column : columns) headingHeight = std::max(headingHeight, pdf.measure(column.heading, body) + 6);
  headingHeight = std::min(headingHeight, 64.0);
  constexpr double kRow = 10.5;

  auto headings = [&] {
    pdf.text(pdf.left(), y + headingHeight - 11, "Name", bodyBold);
    for (size_t k = 0; k < columns.size(); ++k)
      pdf.upwardText(pdf.left() + nameWidth + static_cast<double>(k) * columnWidth + columnWidth / 2 - 5,
                     y + headingHeight - 2, columns[k].heading, body, headingHeight - 4);
    y += headingHeight;
    pdf.rule(pdf.left(), y, pdf.right(), kBlack);
    y += 1.5;
  };
  ensure(headingHeight + 2 * kRow);
  headings();
  auto cell = [&](size_t k, const std::string& text, const Font& font) {
    pdf.text(pdf.left() + nameWidth + static_cast<double>(k) * columnWidth, y + 1, text, font, Align::Right,
             columnWidth - 4);
  };
  int row = 0;
  for (const StudentReport& student : report.students) {
    if (y + kRow > pdf.bottom() - 14) {
      ensure(pdf.height());
      headings();
    }
    if (row++ % 2 == 1) pdf.fill(pdf.left(), y, pdf.textWidth(), kRow, kStripe);
    pdf.text(pdf.left(), y + 1, printedText(student.record.studentName), body, Align::Left, nameWidth - 4);
    const T& t = student.totals;
    cell(0, std::to_string(t.studentDays()), body);
    size_t k = 1;
    for (T::Category category : {T::Present, T::Tardy, T::Absent, T::HalfDays, T::Suspensions})
      cell(k++, t.studentDays() > 0 ? figure(t.percentage(category), "###.#") : "\u2013", body);
    for (int c : categories) cell(k++, averageText(student.averages[static_cast<size_t>(c - 1)].category), body);
    y += kRow;
  }
  ensure(kRow + 2);
  pdf.rule(pdf.left(), y, pdf.right(), kBlack);
  y += 1.5;
  pdf.text(pdf.left(), y + 1, "Class (summary by category)", bodyBold, Align::Left, nameWidth - 4);
  size_t k = 6;
  for (int c : categories) cell(k++, averageText(report.classAverages[static_cast<size_t>(c - 1)]), bodyBold);
  y += kRow + 14;

  // The chart: the class's average of each category in use, on a scale of 0 to 100.
  double chartRows = categories.empty() ? 1 : static_cast<double>(categories.size());
  constexpr double kBarRow = 12.5;
  ensure(18 + 14 + chartRows * kBarRow + 14);
  pdf.text(pdf.left(), y, "Summary by category", section);
  y += 15;
  pdf.rule(pdf.left(), y, pdf.right());
  y += 8;
  if (categories.empty()) {
    pdf.text(pdf.left(), y, "No category of the grade book is in use yet.", Font{9});
    y += 14;
  } else {
    double barLeft = pdf.left() + 120, barWidth = pdf.textWidth() - 120 - 110;
    double chartTop = y;
    for (int c : categories) {
      const WeightedAverage& average = report.classAverages[static_cast<size_t>(c - 1)];
      pdf.text(pdf.left(), y + 1, printedText(report.index.categoryName(c)), Font{9}, Align::Left, 116);
      pdf.fill(barLeft, y + 2, barWidth, 8, kTrack);
      if (average.hasGrades())
        pdf.fill(barLeft, y + 2, barWidth * std::clamp(static_cast<double>(average.average()) / 100.0, 0.0, 1.0), 8,
                 kBar);
      pdf.text(barLeft + barWidth + 4, y + 1, averageText(average), Font{9, true}, Align::Right, 34);
      pdf.text(barLeft + barWidth + 42, y + 1.5, countOf(average.count, " grade", " grades"), Font{8}, Align::Right, 64,
               kGrey);
      y += kBarRow;
    }
    for (int tick = 0; tick <= 100; tick += 25) {
      double x = barLeft + barWidth * tick / 100.0;
      pdf.vertical(x, chartTop, y, kRule, 0.4);
      pdf.text(x - 15, y + 1, std::to_string(tick), Font{8}, Align::Centre, 30, kGrey);
    }
    y += 14;
  }
  footer();
}

}  // namespace

std::string longDate(const std::tm& date) {
  return std::to_string(date.tm_mday) + " " + kMonthNames[std::clamp(date.tm_mon, 0, 11)] + " " +
         std::to_string(date.tm_year + 1900);
}

PaperSize paperSize(Paper paper) {
  return paper == Paper::Letter ? PaperSize{612, 792} : PaperSize{595.2756, 841.8898};
}

size_t fontsNeeded(const ClassReport& report) {
  std::set<gunichar> used;
  auto note = [&](std::string_view text) {
    std::string printable = printedText(text);
    for (const char* p = printable.c_str(); *p; p = g_utf8_next_char(p))
      if (static_cast<unsigned char>(*p) >= 0x80) used.insert(g_utf8_get_char(p));
  };
  for (const StudentReport& student : report.students) {
    const RosterRecord& r = student.record;
    for (const std::string* field : {&r.studentName, &r.birthDate, &r.sex, &r.streetAddress, &r.cityState, &r.zipCode,
                                     &r.telephone, &r.contactName})
      note(*field);
  }
  for (int c = 1; c <= kCategories; ++c) {
    note(report.index.categoryName(c));
    for (int s = 1; s <= kSubcategories; ++s) {
      note(report.index.subcategoryName(c, s));
      for (const GradeItemRecord& item : report.itemsOf(c, s)) {
        note(item.itemDate);
        note(item.comment);
        note(item.weight);
      }
    }
  }
  // The pages' own texts beyond ASCII.
  for (gunichar c : {0x2013u, 0x00b7u, 0x2026u}) used.insert(c);

  // The fonts pango takes for them, in each weight and width the pages use.
  PangoFontMap* map = pango_cairo_font_map_new();
  PangoContext* context = pango_font_map_create_context(map);
  std::vector<PangoFont*> fonts;
  auto take = [&](PangoFont* font) {
    if (!font) return;
    if (std::find(fonts.begin(), fonts.end(), font) == fonts.end())
      fonts.push_back(font);
    else
      g_object_unref(font);
  };
  used.insert('A');
  for (bool bold : {false, true})
    for (bool condensed : {false, true}) {
      PangoFontDescription* description = pango_font_description_new();
      pango_font_description_set_family(description, kFamily);
      pango_font_description_set_absolute_size(description, 9 * PANGO_SCALE);
      pango_font_description_set_weight(description, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
      if (condensed) pango_font_description_set_stretch(description, PANGO_STRETCH_CONDENSED);
      PangoFontset* fontset = pango_font_map_load_fontset(map, context, description, pango_language_get_default());
      pango_font_description_free(description);
      if (!fontset) continue;
      for (gunichar c : used) take(pango_fontset_get_font(fontset, c));
      g_object_unref(fontset);
    }
  size_t count = fonts.size();
  for (PangoFont* font : fonts) g_object_unref(font);
  g_object_unref(context);
  g_object_unref(map);
  return count;
}

PdfDocument studentReportPdf(const ClassReport& report, const StudentReport& student, Paper paper,
                             const std::tm& madeOn) {
  Pdf pdf(paperSize(paper));
  std::string name = printedText(student.record.studentName);
  pdf.describe(name + " \u2013 student report " + schoolYearText(report.firstYear), madeOn);
  StudentPages(pdf, report, student, longDate(madeOn)).draw();
  return pdf.finish();
}

PdfDocument classReportPdf(const ClassReport& report, Paper paper, const std::tm& madeOn) {
  Pdf pdf(paperSize(paper));
  pdf.describe("Class overview " + schoolYearText(report.firstYear), madeOn);
  drawClassOverview(pdf, report, longDate(madeOn));
  return pdf.finish();
}

}  // namespace tw
