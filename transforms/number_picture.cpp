#include "transforms/number_picture.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "app/vb_error.h"

namespace qv {

namespace {

bool isPlace(char c) { return c == '0' || c == '#'; }

// Reads "d.ddde+XX" as written by to_chars in scientific form.
void readScientific(const char* p, char* digits, int& count, int& exp10) {
  count = 0;
  digits[count++] = *p++;
  if (*p == '.') {
    ++p;
    while (*p != 'e') digits[count++] = *p++;
  }
  ++p;  // 'e'
  const bool negative = *p++ == '-';
  int e = 0;
  while (*p >= '0' && *p <= '9') e = e * 10 + (*p++ - '0');
  exp10 = negative ? -e : e;
}

// The magnitude of v at 15 significant digits: count digits (at most 17
// places are used; the ones beyond count are zeros) and the power of ten of
// the first digit (v = d0.d1d2... x 10^exp10). The shortest form that reads
// back as v is taken when it has at most 15 digits, since rounding v to 15
// digits gives the same digits then; otherwise the 15-digit rounding.
void decimalDigits(double v, char digits[17], int& count, int& exp10) {
  char buf[48];
  auto r = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific);
  *r.ptr = 0;
  readScientific(buf, digits, count, exp10);
  if (count <= 15) return;
  r = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, 14);
  *r.ptr = 0;
  readScientific(buf, digits, count, exp10);
}

// The general form of an empty picture: up to 15 significant digits, fixed
// notation for ordinary magnitudes, otherwise "1.5E+20".
void formatGeneral(double v, std::string& out) {
  if (v == 0) {
    out += '0';
    return;
  }
  char d[17];
  int n = 0;
  int e = 0;
  decimalDigits(v, d, n, e);
  while (n > 1 && d[n - 1] == '0') --n;
  if (v < 0) out += '-';
  if (e >= 15 || e < -15) {
    out += d[0];
    if (n > 1) {
      out += '.';
      out.append(d + 1, n - 1);
    }
    out += e < 0 ? "E-" : "E+";
    const int a = std::abs(e);
    if (a < 10) out += '0';
    out += std::to_string(a);
    return;
  }
  if (e < 0) {
    out += "0.";
    out.append(size_t(-e - 1), '0');
    out.append(d, n);
    return;
  }
  for (int i = 0; i <= e; ++i) out += i < n ? d[i] : '0';
  if (n > e + 1) {
    out += '.';
    out.append(d + e + 1, n - e - 1);
  }
}

}  // namespace

NumberPicture::NumberPicture(std::string_view picture) {
  if (picture.empty()) {
    general_ = true;
    return;
  }
  const size_t point = picture.find('.');
  hasPoint_ = point != std::string_view::npos;
  intPart_ = std::string(picture.substr(0, point));
  if (hasPoint_) fracPart_ = std::string(picture.substr(point + 1));
  int leftmostZero = -1;
  for (char c : intPart_) {
    if (!isPlace(c)) continue;
    if (c == '0' && leftmostZero < 0) leftmostZero = intPlaces_;
    ++intPlaces_;
  }
  minIntDigits_ = leftmostZero < 0 ? 0 : intPlaces_ - leftmostZero;
  intPlain_ = size_t(intPlaces_) == intPart_.size();
  for (char c : fracPart_) {
    if (!isPlace(c)) continue;
    ++decimals_;
    if (c == '0') minDecimals_ = decimals_;
  }
  fracPlain_ = size_t(decimals_) == fracPart_.size();
}

bool NumberPicture::quickDigits(double value, char* all, size_t& intEnd) const {
  // The value scaled to whole units of the last decimal and rounded there.
  // While the scaled value stays below 1e9, it and the 15-digit decimal of
  // the value scaled alike differ by less than 1e-6, so unless the fraction
  // lies that close to a half both round the same way; the rare others take
  // the exact road.
  static constexpr double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  static constexpr uint64_t kTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  if (decimals_ > 8) return false;
  const double scaled = std::fabs(value) * kScale[decimals_];
  if (!(scaled < 1e9)) return false;
  const double whole = std::floor(scaled);
  const double f = scaled - whole;
  if (std::fabs(f - 0.5) < 1e-4) return false;
  const uint64_t r = uint64_t(whole) + (f > 0.5 ? 1 : 0);
  const uint64_t intValue = r / kTen[decimals_];
  uint64_t fracValue = r % kTen[decimals_];
  char* p = all + 1;
  if (intValue > 0) p = std::to_chars(p, p + 20, intValue).ptr;
  intEnd = size_t(p - all);
  for (int i = decimals_ - 1; i >= 0; --i) {
    p[i] = char('0' + fracValue % 10);
    fracValue /= 10;
  }
  return true;
}

void NumberPicture::format(double value, std::string& out) const {
  if (!std::isfinite(value)) throw VbError(6, vbErrorDescription(6));
  if (general_) {
    formatGeneral(value, out);
    return;
  }

  char stackBuf[128];
  std::string heapBuf;
  char* all = stackBuf;
  size_t first = 1;    // where the digits start (0 after a carry out of the top)
  size_t intEnd = 1;   // where the fraction starts
  if (!quickDigits(value, all, intEnd)) {
    // The decimal digits of the magnitude: the integer part, then the
    // fraction up to one digit past the decimals, which decides the rounding.
    // Slot 0 is kept free for a carry out of the top digit.
    char d[17];
    int nd = 0;
    int e = 0;
    decimalDigits(value, d, nd, e);
    const auto digit = [&](int i) { return i >= 0 && i < nd ? d[i] : '0'; };
    const size_t intCount = e >= 0 ? size_t(e) + 1 : 0;
    const size_t need = 1 + intCount + size_t(decimals_) + 1;
    if (need > sizeof stackBuf) {
      heapBuf.resize(need);
      all = heapBuf.data();
    }
    size_t n = 1;
    for (size_t i = 0; i < intCount; ++i) all[n++] = digit(int(i));
    for (int k = 0; k <= decimals_; ++k) all[n++] = digit(e + 1 + k);
    const char decider = all[--n];
    if (decider >= '5') {  // halves away from zero: the magnitude rounds up
      size_t i = n;
      for (;;) {
        if (i == 1) {
          all[0] = '1';
          first = 0;
          break;
        }
        --i;
        if (all[i] == '9') {
          all[i] = '0';
        } else {
          ++all[i];
          break;
        }
      }
    }
    intEnd = 1 + intCount;
  }
  size_t intStart = first;
  while (intStart < intEnd && all[intStart] == '0') ++intStart;
  const char* frac = all + intEnd;
  int lastNonZero = 0;
  for (int k = 0; k < decimals_; ++k)
    if (frac[k] != '0') lastNonZero = k + 1;
  const int shown = std::max(minDecimals_, lastNonZero);
  const size_t significant = intEnd - intStart;
  const bool negative = value < 0 && (significant > 0 || lastNonZero > 0);

  // Integer digits padded to the forced places; no digit at all gets one "0".
  size_t pad = significant < size_t(minIntDigits_) ? size_t(minIntDigits_) - significant : 0;
  if (significant + pad == 0 && shown == 0) pad = 1;
  const size_t len = significant + pad;
  const auto intDigitAt = [&](size_t k) { return k < pad ? '0' : all[intStart + k - pad]; };

  if (negative) out += '-';
  if (intPlaces_ == 0 || intPlain_) {
    if (intPlaces_ == 0) out += intPart_;
    out.append(pad, '0');
    out.append(all + intStart, significant);
  } else {
    // Digits fill the places from the right; the leftmost place takes the rest.
    int place = 0;
    for (char c : intPart_) {
      if (!isPlace(c)) {
        out += c;
        continue;
      }
      const long k = long(place) - (long(intPlaces_) - long(len));  // the digit this place shows
      if (place == 0) {
        for (long j = 0; j <= k; ++j) out += intDigitAt(size_t(j));
      } else if (k >= 0) {
        out += intDigitAt(size_t(k));
      }
      ++place;
    }
  }
  if (!hasPoint_) return;
  out += '.';
  if (fracPlain_) {
    out.append(frac, size_t(shown));
    return;
  }
  int place = 0;
  for (char c : fracPart_) {
    if (!isPlace(c)) {
      out += c;
      continue;
    }
    if (place < shown) out += frac[place];
    ++place;
  }
}

QString FormatNumberPicture(double value, QStringView picture) {
  const QByteArray bytes = picture.toLatin1();
  std::string out;
  NumberPicture(std::string_view(bytes.constData(), size_t(bytes.size()))).format(value, out);
  return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

void FormatNumberPicture(double value, std::string_view picture, std::string& out) {
  NumberPicture(picture).format(value, out);
}

}  // namespace qv
