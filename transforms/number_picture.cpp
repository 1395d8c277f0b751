#include "transforms/number_picture.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "app/vb_error.h"

namespace qv {

namespace {

bool isPlace(char c) { return c == '0' || c == '#'; }

// The magnitude of v at 15 significant digits: digits[0..15) and the power of
// ten of the first digit (v = d0.d1d2... x 10^exp10).
void decimalDigits(double v, char digits[15], int& exp10) {
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
  // "d.dddddddddddddde+XX"
  digits[0] = buf[0];
  for (int i = 0; i < 14; ++i) digits[i + 1] = buf[2 + i];
  exp10 = std::atoi(std::string(buf + 17, r.ptr).c_str());
}

// The general form of an empty picture: up to 15 significant digits, fixed
// notation for ordinary magnitudes, otherwise "1.5E+20".
void formatGeneral(double v, std::string& out) {
  if (v == 0) {
    out += '0';
    return;
  }
  char d[15];
  int e = 0;
  decimalDigits(v, d, e);
  int n = 15;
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
  for (char c : fracPart_) {
    if (!isPlace(c)) continue;
    ++decimals_;
    if (c == '0') minDecimals_ = decimals_;
  }
}

void NumberPicture::format(double value, std::string& out) const {
  if (!std::isfinite(value)) throw VbError(6, vbErrorDescription(6));
  if (general_) {
    formatGeneral(value, out);
    return;
  }

  // The decimal digits of the magnitude: the integer part, then the fraction
  // up to one digit past the decimals, which decides the rounding.
  char d[15];
  int e = 0;
  decimalDigits(value, d, e);
  thread_local std::string all;
  all.clear();
  size_t intLen = 0;
  if (e >= 0) {
    for (int i = 0; i <= e; ++i) all += i < 15 ? d[i] : '0';
    intLen = all.size();
  }
  const int firstFrac = e + 1;  // index into d of the first fraction digit
  for (int k = 0; k <= decimals_; ++k) {
    const int i = firstFrac + k;
    all += (i >= 0 && i < 15) ? d[i] : '0';
  }
  const char decider = all.back();
  all.pop_back();
  if (decider >= '5') {  // halves away from zero: the magnitude rounds up
    size_t i = all.size();
    for (;;) {
      if (i == 0) {
        all.insert(all.begin(), '1');
        ++intLen;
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

  std::string_view intDigits(all.data(), intLen);
  const std::string_view fracDigits(all.data() + intLen, all.size() - intLen);
  while (!intDigits.empty() && intDigits.front() == '0') intDigits.remove_prefix(1);
  int lastNonZero = 0;
  for (size_t k = 0; k < fracDigits.size(); ++k)
    if (fracDigits[k] != '0') lastNonZero = int(k) + 1;
  const int shown = std::max(minDecimals_, lastNonZero);
  const bool negative = value < 0 && (!intDigits.empty() || lastNonZero > 0);

  // Integer digits padded to the forced places; no digit at all gets one "0".
  std::string intText;
  if (int(intDigits.size()) < minIntDigits_) intText.assign(size_t(minIntDigits_) - intDigits.size(), '0');
  intText.append(intDigits);
  if (intText.empty() && shown == 0) intText = "0";

  if (negative) out += '-';
  if (intPlaces_ == 0) {
    out += intPart_;
    out += intText;
  } else {
    // Digits fill the places from the right; the leftmost place takes the rest.
    const int len = int(intText.size());
    int place = 0;
    for (char c : intPart_) {
      if (!isPlace(c)) {
        out += c;
        continue;
      }
      const int k = place - (intPlaces_ - len);  // the digit this place shows
      if (place == 0) {
        if (k >= 0) out.append(intText, 0, size_t(k) + 1);
      } else if (k >= 0) {
        out += intText[size_t(k)];
      }
      ++place;
    }
  }
  if (!hasPoint_) return;
  out += '.';
  int place = 0;
  for (char c : fracPart_) {
    if (!isPlace(c)) {
      out += c;
      continue;
    }
    if (place < shown) out += fracDigits[size_t(place)];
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
