/*
 * Reduces UTF-8 text to forms without accents, and for matching without case too. Pure ASCII text
 * skips ICU altogether; other text goes through one shared transliterator, then back to UTF-8.
 */
#include "common/fold.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace tw {

namespace {

bool isAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// Made once: building a transliterator loads its rules. Null when ICU cannot
// make it (its data missing), and the text is then only case folded.
const icu::Transliterator* accentRemover() {
  // The static keeps ownership for the life of the program; callers only borrow the pointer.
  static const std::unique_ptr<icu::Transliterator> remover = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
        "NFD; [:Nonspacing Mark:] Remove; NFC; Latin-ASCII", UTRANS_FORWARD, status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  return remover.get();
}

icu::UnicodeString withoutAccents(std::string_view utf8) {
  icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  if (const icu::Transliterator* remover = accentRemover()) remover->transliterate(text);
  return text;
}

}  // namespace

std::string foldAccents(std::string_view utf8) {
  if (isAscii(utf8)) return std::string(utf8);
  std::string out;
  withoutAccents(utf8).toUTF8String(out);
  return out;
}

std::string foldForMatching(std::string_view utf8) {
  std::string out;
  // Both paths must agree, or plain and accented spellings would not match: "ZOE" is lowered here,
  // "Zoé" goes through ICU, and both give "zoe".
  if (isAscii(utf8)) {
    out.assign(utf8);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  }
  withoutAccents(utf8).foldCase().toUTF8String(out);
  return out;
}

}  // namespace tw
