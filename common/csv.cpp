/*
 * Turns bytes that may not be valid UTF-8 into text for CSV files, display and messages. The three
 * loops that clean text share one check, utf8SequenceAt: each takes the valid sequence at the
 * front, or a single byte when the check gives 0, and cuts it off, so it moves on at every step
 * and ends. CsvWriter gathers its rows in memory through csvField.
 */
#include "common/csv.h"

namespace tw {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the valid UTF-8 sequence at the start of the text, or 0.
size_t utf8SequenceAt(std::string_view text) {
  // The text must hold at least one byte, as the lead is read before any length check.
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut short is invalid: E2 82 at the end gives 0 twice, so asUtf8 puts out two
  // replacements.
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

}  // namespace

std::string asUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    size_t length = utf8SequenceAt(bytes);
    if (length == 0) {
      out += kReplacement;
      length = 1;
    } else {
      out.append(bytes.substr(0, length));
    }
    bytes.remove_prefix(length);
  }
  return out;
}

std::string printableText(std::string_view bytes, TextRepairs* repairs) {
  TextRepairs counted;
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    unsigned char lead = static_cast<unsigned char>(bytes[0]);
    size_t length = utf8SequenceAt(bytes);
    if (length == 0) {
      out += kReplacement;
      ++counted.replaced;
      length = 1;
    } else if (lead < 0x20 || lead == 0x7F || (lead == 0xC2 && static_cast<unsigned char>(bytes[1]) < 0xA0)) {
      // C0 controls, DEL, and the C1 controls U+0080 to U+009F.
      out += ' ';
      ++counted.blanked;
    } else {
      out.append(bytes.substr(0, length));
    }
    bytes.remove_prefix(length);
  }
  // Adds to the caller's counts without resetting them, so one TextRepairs can total several
  // fields.
  if (repairs) {
    repairs->blanked += counted.blanked;
    repairs->replaced += counted.replaced;
  }
  return out;
}

std::string withoutFormula(std::string_view text) {
  // Spreadsheets may take text starting with one of these as a formula; the apostrophe marks it as
  // text, so -5 becomes '-5.
  if (!text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos)
    return "'" + std::string(text);
  return std::string(text);
}

std::string quotedCsvField(std::string_view text) {
  std::string quoted = "\"";
  // Doubling byte by byte cannot split a character, since the bytes of a multibyte sequence are
  // all 0x80 or above.
  for (char c : asUtf8(text)) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string escapedForMessage(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  while (!bytes.empty()) {
    unsigned char lead = static_cast<unsigned char>(bytes[0]);
    size_t length = utf8SequenceAt(bytes);
    bool control =
        lead < 0x20 || lead == 0x7F || (length == 2 && lead == 0xC2 && static_cast<unsigned char>(bytes[1]) < 0xA0);
    if (length == 0 || control) {
      // A bad byte is escaped alone, a C1 control as both its bytes: C2 85 gives \xC2\x85.
      length = length == 0 ? 1 : length;
      for (size_t i = 0; i < length; ++i) {
        unsigned char byte = static_cast<unsigned char>(bytes[i]);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
      }
    } else if (lead == '\\') {
      // Doubled so that a backslash already in the input cannot be mistaken for an escape made
      // here.
      out += "\\\\";
    } else {
      out.append(bytes.substr(0, length));
    }
    bytes.remove_prefix(length);
  }
  return out;
}

std::string csvField(std::string_view text) {
  std::string utf8 = asUtf8(text);
  if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
  std::string quoted = "\"";
  for (char c : utf8) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

void CsvWriter::row(const std::vector<std::string>& fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) text_ += ',';
    text_ += csvField(fields[i]);
  }
  text_ += "\r\n";
  ++rows_;
}

}  // namespace tw
