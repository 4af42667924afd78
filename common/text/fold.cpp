#include "common/text/fold.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

namespace tw {

namespace {

bool isAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// Latin letters that keep a form of their own once their marks are gone
// ("Ł", "ø", "ß", "æ"): the blocks of Latin-1, Latin Extended and Latin
// Extended Additional, and the Latin ligatures.
bool isLatinBeyondAscii(UChar32 c) {
  return (c >= 0x80 && c <= 0x24F) || (c >= 0x1E00 && c <= 0x1EFF) || (c >= 0xFB00 && c <= 0xFB06);
}

// Made on first need: building it compiles its rules, which takes tens of
// milliseconds, so the common names (whose letters only carry marks) never
// wait for it. Null when ICU cannot make it (its data missing).
const icu::Transliterator* latinToAscii() {
  static const std::unique_ptr<icu::Transliterator> made = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance("Latin-ASCII", UTRANS_FORWARD, status));
    if (U_FAILURE(status)) t.reset();
    return t;
  }();
  return made.get();
}

icu::UnicodeString withoutAccents(std::string_view utf8) {
  icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return text;
  icu::UnicodeString decomposed = nfd->normalize(text, status);
  if (U_FAILURE(status)) return text;
  // Letters apart from their marks, and the marks dropped.
  icu::UnicodeString bare;
  bool otherLatin = false, beyondAscii = false;
  for (int32_t at = 0; at < decomposed.length(); at = decomposed.moveIndex32(at, 1)) {
    UChar32 c = decomposed.char32At(at);
    if (u_charType(c) == U_NON_SPACING_MARK) continue;
    bare.append(c);
    beyondAscii = beyondAscii || c >= 0x80;
    otherLatin = otherLatin || isLatinBeyondAscii(c);
  }
  if (!beyondAscii) return bare;
  // Other scripts composed again as they came (Hangul syllables, for one).
  icu::UnicodeString composed = nfc->normalize(bare, status);
  if (U_FAILURE(status)) return bare;
  if (otherLatin)
    if (const icu::Transliterator* toAscii = latinToAscii()) toAscii->transliterate(composed);
  return composed;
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
