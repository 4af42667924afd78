/*
 * Turns raw record bytes into CSV rows, sheet text or terminal messages, building a new string
 * each time. The byte-reading functions step through the input by the length characterLength
 * returns, so a bad byte costs one step and reading resumes right behind it. CsvWriter::row passes
 * its fields through csvField, which repairs UTF-8 and quotes but neither blanks controls nor
 * guards formulas. Callers wanting those apply printableText and withoutFormula beforehand, since
 * withoutFormula looks at the first character and would find the quote on a quoted field.
 */
#include "common/text/csv.h"

#include "common/text/utf8.h"

namespace tw {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// C0 controls, DEL and the C1 controls U+0080 to U+009F.
bool isControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

}  // namespace

std::string asUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  char32_t code;
  for (size_t at = 0, length; at < bytes.size(); at += length) {
    length = characterLength(bytes, at, code);
    // The length separates a bad byte from a genuine U+FFFD in the text, which is three bytes long
    // and is copied.
    if (code == kReplacementCharacter && length == 1)
      out += kReplacement;
    else
      out.append(bytes.substr(at, length));
  }
  return out;
}

std::string printableText(std::string_view bytes, TextRepairs* repairs) {
  TextRepairs counted;
  std::string out;
  out.reserve(bytes.size());
  char32_t code;
  for (size_t at = 0, length; at < bytes.size(); at += length) {
    length = characterLength(bytes, at, code);
    if (code == kReplacementCharacter && length == 1) {
      out += kReplacement;
      ++counted.replaced;
    } else if (isControl(code)) {
      out += ' ';
      ++counted.blanked;
    } else {
      out.append(bytes.substr(at, length));
    }
  }
  if (repairs) {
    // Added rather than assigned, so one TextRepairs can total many fields.
    repairs->blanked += counted.blanked;
    repairs->replaced += counted.replaced;
  }
  return out;
}

std::string withoutFormula(std::string_view text) {
  // Negative numbers are caught too: "-5" becomes "'-5".
  if (!text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos)
    return "'" + std::string(text);
  return std::string(text);
}

std::string quotedCsvField(std::string_view text) {
  std::string quoted = "\"";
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
  char32_t code;
  for (size_t at = 0, length; at < bytes.size(); at += length) {
    length = characterLength(bytes, at, code);
    bool notUtf8 = code == kReplacementCharacter && length == 1;
    if (notUtf8 || isControl(code)) {
      // A C1 control takes two bytes, so U+0085 comes out as \xC2\x85.
      for (size_t i = at; i < at + length; ++i) {
        unsigned char byte = static_cast<unsigned char>(bytes[i]);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
      }
    } else if (code == '\\') {
      out += "\\\\";
    } else {
      out.append(bytes.substr(at, length));
    }
  }
  return out;
}

std::string csvField(std::string_view text) {
  std::string utf8 = asUtf8(text);
  // An empty field stays unquoted.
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
