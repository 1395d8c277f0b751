#include "viewer/toolpath.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <new>
#include <thread>

#include <sys/mman.h>

namespace qv {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Two points closer than this (in the path's units) are the same point; it
// decides what a full circle is.
constexpr double kSamePoint = 1e-6;

inline bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The letters whose values the path depends on, besides G.
constexpr bool kPathLetter[26] = {
    /*A*/ false, false, false, false, false, false, false, false, /*I*/ true, /*J*/ true, /*K*/ true,
    false, false, false, false, /*P*/ true, false, /*R*/ true, false, false, false, false, false,
    /*X*/ true, /*Y*/ true, /*Z*/ true};

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Reads a decimal number at p (sign, digits, point, digits; at least one
// digit). Returns false and leaves p alone when there is none. Mantissas that
// fit in 53 bits with at most 22 decimals divide exactly, so the result is the
// correctly rounded value; longer numbers go through strtod.
bool readNumber(const char*& p, const char* end, double& out) {
  const char* q = p;
  bool negative = false;
  if (q < end && (*q == '+' || *q == '-')) {
    negative = *q == '-';
    ++q;
    while (q < end && isBlank(*q)) ++q;  // "X- 5" is still minus five
  }
  const char* digitsStart = q;
  uint64_t mantissa = 0;
  int digits = 0;
  int decimals = 0;
  bool seenPoint = false;
  bool anyDigit = false;
  for (; q < end; ++q) {
    const char c = *q;
    if (isDigit(c)) {
      anyDigit = true;
      if (digits < 18) {
        if (mantissa != 0 || c != '0') ++digits;
        mantissa = mantissa * 10 + uint64_t(c - '0');
        if (seenPoint) ++decimals;
      } else if (!seenPoint) {
        // Integer digits beyond what we keep: fall back below.
        digits = 99;
      }
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  if (!anyDigit) return false;
  double value;
  if (digits <= 15 && decimals <= 22) {
    value = double(mantissa) / kPow10[decimals];
  } else {
    std::string copy(digitsStart, q);
    value = std::strtod(copy.c_str(), nullptr);
  }
  out = negative ? -value : value;
  p = q;
  return true;
}

inline double dist(double a, double b) { return std::sqrt(a * a + b * b); }

double normalizeCcw(double a) {
  // Into (0, 2pi].
  a = std::fmod(a, kTwoPi);
  if (a <= 0) a += kTwoPi;
  return a;
}

double normalizeCw(double a) {
  // Into [-2pi, 0).
  a = std::fmod(a, kTwoPi);
  if (a >= 0) a -= kTwoPi;
  return a;
}

// The words of one block that the path depends on.
struct Block {
  // G codes times ten (G90.1 is 901), in the order written.
  int gCodes[16];
  int gCount = 0;
  bool has[26] = {};
  double value[26];  // valid where has[] is set

  void set(char letter, double v) {
    const int i = (letter | 0x20) - 'a';
    has[i] = true;
    value[i] = v;
  }
  bool given(char letter) const { return has[letter - 'A']; }
  double get(char letter) const { return value[letter - 'A']; }
};

// Collects the words; false when the line holds nothing that matters.
bool scanLine(const char* p, const char* end, Block& b) {
  bool any = false;
  while (p < end) {
    const char c = *p;
    if (c == '(') {
      const void* close = std::memchr(p, ')', size_t(end - p));
      if (!close) break;
      p = static_cast<const char*>(close) + 1;
      continue;
    }
    if (c == ';') break;
    if (!isLetter(c)) {
      ++p;
      continue;
    }
    const char letter = char(c & ~0x20);
    ++p;
    while (p < end && isBlank(*p)) ++p;
    double v;
    if (!readNumber(p, end, v)) continue;  // "#1", "[..]", "IF": not a word we read
    if (letter == 'G') {
      // G codes times ten, so G90.1 is 901; nonsense values are not codes.
      const double code = std::round(v * 10);
      if (code >= 0 && code < 32767 && b.gCount < int(std::size(b.gCodes))) b.gCodes[b.gCount++] = int(code);
      any = true;
    } else if (kPathLetter[letter - 'A']) {
      b.set(letter, v);
      any = true;
    }
  }
  return any;
}

// ---- Reading the text in chunks.
//
// Reading words is most of the work and depends on nothing but the line, so
// chunks of lines are read on all cores into a compact stream of blocks; the
// moves follow from the stream in program order on one thread, since every
// block depends on the modes before it.
//
// One block in the stream: a header word (line in the chunk, mask of the
// letters X Y Z I J K R P present, number of G codes), the G codes four to a
// word, then the values of the present letters in that order.

constexpr char kStreamLetters[8] = {'X', 'Y', 'Z', 'I', 'J', 'K', 'R', 'P'};

struct ScannedChunk {
  const char* begin = nullptr;
  const char* end = nullptr;
  std::vector<uint64_t> stream;
  int32_t lines = 0;
};

void scanChunk(ScannedChunk& c, const ToolPathOptions& opt) {
  const char* p = c.begin;
  const char* const end = c.end;
  // The next CR and LF, found with memchr and kept until passed.
  const char* nextCr = p;
  const char* nextLf = p;
  auto findFrom = [end](const char* from, char what) {
    const void* hit = std::memchr(from, what, size_t(end - from));
    return hit ? static_cast<const char*>(hit) : end;
  };
  nextCr = findFrom(p, '\r');
  nextLf = findFrom(p, '\n');
  int32_t line = 0;
  c.stream.reserve(size_t(end - p) / 6 + 8);
  while (p < end) {
    if (nextCr < p) nextCr = findFrom(p, '\r');
    if (nextLf < p) nextLf = findFrom(p, '\n');
    const char* e = std::min(nextCr, nextLf);
    const char* q = p;
    while (q < e && isBlank(*q)) ++q;
    bool skip = false;
    if (q < e && *q == opt.blockSkip && opt.blockSkip != 0) {
      skip = opt.skipBlockDelete;
      ++q;
    }
    Block b;
    if (!skip && scanLine(q, e, b)) {
      uint64_t mask = 0;
      for (int i = 0; i < 8; ++i)
        if (b.given(kStreamLetters[i])) mask |= 1u << i;
      c.stream.push_back(uint64_t(uint32_t(line)) | mask << 32 | uint64_t(b.gCount) << 48);
      for (int i = 0; i < b.gCount; i += 4) {
        uint64_t w = 0;
        for (int k = 0; k < 4 && i + k < b.gCount; ++k) w |= uint64_t(uint16_t(int16_t(b.gCodes[i + k]))) << (16 * k);
        c.stream.push_back(w);
      }
      for (int i = 0; i < 8; ++i)
        if (mask >> i & 1) c.stream.push_back(std::bit_cast<uint64_t>(b.get(kStreamLetters[i])));
    }
    ++line;
    // A line ends at CR LF, CR or LF.
    if (e < end) {
      if (*e == '\r' && e + 1 < end && e[1] == '\n') ++e;
      ++e;
    }
    p = e;
  }
  c.lines = line;
}

// Where a chunk starting near `at` really starts: at the start of the line
// after the one `at` falls in.
const char* lineStartAfter(const char* at, const char* end) {
  while (at < end && *at != '\r' && *at != '\n') ++at;
  if (at < end) {
    if (*at == '\r' && at + 1 < end && at[1] == '\n') ++at;
    ++at;
  }
  return at;
}

// The modes and position a block is read in.
struct Modal {
  Vec3 pos_{};
  Vec3 origin_{};  // G92: where program zero lies in drawn coordinates
  Motion motion_ = Motion::Rapid;
  Plane plane_ = Plane::XY;
  bool absolute_ = true;
  bool arcCenterAbsolute_ = false;
  bool programMetric_ = true;
  double scale_ = 1.0;
  int cycle_ = 0;
  bool returnToInitial_ = true;
  double initialLevel_ = 0, rLevel_ = 0, bottom_ = 0;
  bool haveR_ = false, haveBottom_ = false;
};

// Turns blocks into moves. A dry reader only follows the modes and the
// position, which is what the next chunk of the program starts from.
class Reader : private Modal {
 public:
  Reader(const ToolPathOptions& o, ToolPath& out, bool dry = false) : opt_(o), out_(out), dry_(dry) {
    plane_ = o.plane;
    programMetric_ = o.metric;
    updateScale();
    out_.metric = o.metric;
  }

  const Modal& modal() const { return *this; }
  void setModal(const Modal& m) { static_cast<Modal&>(*this) = m; }
  // Where the moves go (room for all of them), and how many there were.
  void setOutput(Move* cursor) { cursor_ = cursor; }
  size_t moveCount() const { return moveCount_; }

  void block(const Block& b, int32_t lineNo) {
    line_ = lineNo;
    execute(b);
  }

 private:
  void updateScale() {
    if (programMetric_ == opt_.metric) scale_ = 1.0;
    else scale_ = programMetric_ ? 1.0 / 25.4 : 25.4;
  }

  // Counts an issue; true when its text is still wanted (the texts of the
  // first few are kept, the rest only counted).
  bool issue() {
    ++out_.issueCount;
    return out_.issues.size() < opt_.maxIssues;
  }
  void note(QString text) { out_.issues.push_back({line_, std::move(text)}); }

  void execute(const Block& b) {
    enum { None, Dwell, NoMotion, SetOrigin } nonModal = None;
    for (int i = 0; i < b.gCount; ++i) {
      switch (b.gCodes[i]) {
        case 0: motion_ = Motion::Rapid; cycle_ = 0; break;
        case 10: motion_ = Motion::Linear; cycle_ = 0; break;
        case 20: motion_ = Motion::ArcCW; cycle_ = 0; break;
        case 30: motion_ = Motion::ArcCCW; cycle_ = 0; break;
        case 40: nonModal = Dwell; break;
        case 100: case 280: case 300: case 530: nonModal = NoMotion; break;
        case 920: nonModal = SetOrigin; break;
        case 170: plane_ = Plane::XY; break;
        case 180: plane_ = Plane::ZX; break;
        case 190: plane_ = Plane::YZ; break;
        case 200: programMetric_ = false; updateScale(); break;
        case 210: programMetric_ = true; updateScale(); break;
        case 900: absolute_ = true; break;
        case 910: absolute_ = false; break;
        case 901: arcCenterAbsolute_ = true; break;
        case 911: arcCenterAbsolute_ = false; break;
        case 800: cycle_ = 0; break;
        case 980: returnToInitial_ = true; break;
        case 990: returnToInitial_ = false; break;
        case 730: case 740: case 760: case 810: case 820: case 830: case 840: case 850: case 860:
        case 870: case 880: case 890:
          if (cycle_ == 0) initialLevel_ = pos_.z;
          cycle_ = b.gCodes[i];
          break;
        default: break;  // tool offsets, work offsets, compensation: nothing to draw
      }
    }
    if (nonModal == Dwell || nonModal == NoMotion) return;  // X of G04 is a time, G28's a via point
    if (nonModal == SetOrigin) {
      // The current position becomes the given program coordinates.
      const char letters[] = {'X', 'Y', 'Z'};
      for (int a = 0; a < 3; ++a)
        if (b.given(letters[a])) component(origin_, a) = component(pos_, a) - b.get(letters[a]) * scale_;
      return;
    }

    const bool axisWord = b.given('X') || b.given('Y') || b.given('Z');
    if (cycle_ != 0) {
      if (axisWord || b.given('R')) drill(b);
      return;
    }
    const bool arcMotion = motion_ == Motion::ArcCW || motion_ == Motion::ArcCCW;
    const bool arcWord = b.given('I') || b.given('J') || b.given('K') || b.given('R');
    if (!axisWord && !(arcMotion && arcWord)) return;

    const Vec3 target = targetOf(b);
    if (arcMotion) arc(b, target);
    else addMove(motion_, pos_, target);
    pos_ = target;
  }

  Vec3 targetOf(const Block& b) const {
    Vec3 t = pos_;
    const char letters[] = {'X', 'Y', 'Z'};
    for (int a = 0; a < 3; ++a) {
      if (!b.given(letters[a])) continue;
      const double v = b.get(letters[a]) * scale_;
      component(t, a) = absolute_ ? v + component(origin_, a) : component(pos_, a) + v;
    }
    return t;
  }

  void addMove(Motion m, const Vec3& from, const Vec3& to, int32_t arcIndex = -1) {
    ++moveCount_;
    if (dry_) return;
    Move& mv = *cursor_++;
    mv.start = from;
    mv.end = to;
    mv.line = line_;
    mv.motion = m;
    mv.plane = plane_;
    mv.arc = arcIndex;
    // Moves join up, so every start is an earlier end or the first start.
    if (moveCount_ == 1) out_.extents.add(from);
    out_.extents.add(to);
  }

  void arc(const Block& b, const Vec3& target) {
    // An arc ends at its target whatever its shape, and it is one move
    // whether drawn as an arc or, when it cannot be, as a straight move.
    if (dry_) {
      ++moveCount_;
      return;
    }
    const PlaneAxes ax = AxesOf(plane_);
    const bool ccw = motion_ == Motion::ArcCCW;
    const double su = component(pos_, ax.u), sv = component(pos_, ax.v);
    const double eu = component(target, ax.u), ev = component(target, ax.v);
    double cu, cv;
    if (b.given('R')) {
      const double r = b.get('R') * scale_;
      const double du = eu - su, dv = ev - sv;
      const double chord = dist(du, dv);
      if (chord < kSamePoint || r == 0) {
        if (issue()) note(QStringLiteral("An arc by radius needs an end point apart from its start; drawn as a straight move."));
        addMove(Motion::Linear, pos_, target);
        return;
      }
      double h2 = r * r - chord * chord / 4;
      if (h2 < 0) {
        if (chord / 2 - std::fabs(r) > 1e-4 * std::max(1.0, std::fabs(r)) && issue())
          note(QStringLiteral("The radius is shorter than half the distance to the end point; drawn as a half circle."));
        h2 = 0;
      }
      const double h = std::sqrt(h2);
      // Travelling counter-clockwise the centre lies on the left of the
      // chord; a negative R asks for the longer way round, centre on the other
      // side.
      const double side = (ccw ? 1.0 : -1.0) * (r > 0 ? 1.0 : -1.0);
      cu = su + du / 2 - side * h * dv / chord;
      cv = sv + dv / 2 + side * h * du / chord;
    } else {
      // I, J, K by the plane's axes: XY takes I J, ZX takes K I, YZ takes J K.
      const char offsetLetter[3] = {'I', 'J', 'K'};
      const double ou = b.given(offsetLetter[ax.u]) ? b.get(offsetLetter[ax.u]) * scale_ : 0.0;
      const double ov = b.given(offsetLetter[ax.v]) ? b.get(offsetLetter[ax.v]) * scale_ : 0.0;
      if (arcCenterAbsolute_) {
        cu = ou + component(origin_, ax.u);
        cv = ov + component(origin_, ax.v);
      } else {
        cu = su + ou;
        cv = sv + ov;
      }
    }

    ArcGeometry g;
    component(g.center, ax.u) = cu;
    component(g.center, ax.v) = cv;
    component(g.center, ax.w) = component(pos_, ax.w);
    g.startRadius = dist(su - cu, sv - cv);
    g.endRadius = dist(eu - cu, ev - cv);
    if (g.startRadius < kSamePoint) {
      if (issue()) note(QStringLiteral("The arc's centre is its start point; drawn as a straight move."));
      addMove(Motion::Linear, pos_, target);
      return;
    }
    const double tolerance = std::max(1e-3 * scaleToMm(), 1e-4 * g.startRadius);
    if (std::fabs(g.endRadius - g.startRadius) > tolerance && issue())
      note(QStringLiteral("The end point is not on the arc (radius %1 at the start, %2 at the end).")
                .arg(g.startRadius, 0, 'f', 4)
                .arg(g.endRadius, 0, 'f', 4));
    g.startAngle = std::atan2(sv - cv, su - cu);
    const bool closed = dist(eu - su, ev - sv) < kSamePoint;
    if (closed) {
      g.sweep = ccw ? kTwoPi : -kTwoPi;
    } else {
      const double d = std::atan2(ev - cv, eu - cu) - g.startAngle;
      g.sweep = ccw ? normalizeCcw(d) : normalizeCw(d);
    }
    const int32_t index = int32_t(out_.arcs.size());
    out_.arcs.push_back(g);
    addMove(motion_, pos_, target, index);

    // The bulges: every quarter-turn direction the arc passes, where the
    // circle touches its box.
    const double q = std::numbers::pi / 2;
    const double a0 = g.startAngle, a1 = g.startAngle + g.sweep;
    const double lo = std::min(a0, a1), hi = std::max(a0, a1);
    const double sw = component(pos_, ax.w), dw = component(target, ax.w) - sw;
    const double first = std::ceil(lo / q);
    for (double k = first; k * q <= hi && k - first < 5; k += 1) {
      const double t = (k * q - a0) / g.sweep;
      const double r = g.startRadius + (g.endRadius - g.startRadius) * t;
      const int quarter = int(std::fmod(std::fmod(k, 4.0) + 4.0, 4.0));  // 0 +u, 1 +v, 2 -u, 3 -v
      Vec3 p;
      component(p, ax.u) = cu + (quarter == 0 ? r : quarter == 2 ? -r : 0.0);
      component(p, ax.v) = cv + (quarter == 1 ? r : quarter == 3 ? -r : 0.0);
      component(p, ax.w) = sw + dw * t;
      out_.extents.add(p);
    }
  }

  // One millimetre in the path's units.
  double scaleToMm() const { return opt_.metric ? 1.0 : 1.0 / 25.4; }

  // A drilling cycle at the block's position: rapid to the hole, rapid down to
  // the R level, feed to the bottom, back to the initial or R level.
  void drill(const Block& b) {
    if (b.given('R')) {
      const double r = b.get('R') * scale_;
      rLevel_ = absolute_ ? r + origin_.z : initialLevel_ + r;
      haveR_ = true;
    }
    if (b.given('Z')) {
      const double z = b.get('Z') * scale_;
      bottom_ = absolute_ ? z + origin_.z : (haveR_ ? rLevel_ : initialLevel_) + z;
      haveBottom_ = true;
    }
    Vec3 hole = pos_;
    const char letters[] = {'X', 'Y'};
    for (int a = 0; a < 2; ++a) {
      if (!b.given(letters[a])) continue;
      const double v = b.get(letters[a]) * scale_;
      component(hole, a) = absolute_ ? v + component(origin_, a) : component(pos_, a) + v;
    }
    if (!(hole == pos_)) addMove(Motion::Rapid, pos_, hole);
    pos_ = hole;
    if (!haveBottom_) return;
    const double top = haveR_ ? rLevel_ : pos_.z;
    Vec3 atR = pos_;
    atR.z = top;
    if (!(atR == pos_)) addMove(Motion::Rapid, pos_, atR);
    Vec3 down = atR;
    down.z = bottom_;
    addMove(Motion::Linear, atR, down);
    Vec3 back = down;
    back.z = returnToInitial_ ? std::max(initialLevel_, top) : top;
    addMove(Motion::Rapid, down, back);
    pos_ = back;
  }

  const ToolPathOptions& opt_;
  ToolPath& out_;
  const bool dry_;
  Move* cursor_ = nullptr;
  size_t moveCount_ = 0;
  int32_t line_ = 0;
};

}  // namespace

void* allocateBig(size_t bytes) {
  constexpr size_t kHuge = size_t(2) << 20;
  if (bytes < 4 * kHuge) {
    void* p = std::malloc(bytes ? bytes : 1);
    if (!p) throw std::bad_alloc();
    return p;
  }
  const size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
  void* p = std::aligned_alloc(kHuge, rounded);
  if (!p) throw std::bad_alloc();
  madvise(p, rounded, MADV_HUGEPAGE);  // a hint: without huge pages all still works
  return p;
}

void freeBig(void* p, size_t) noexcept { std::free(p); }

void Box3::add(const Vec3& p) {
  min.x = std::min(min.x, p.x);
  min.y = std::min(min.y, p.y);
  min.z = std::min(min.z, p.z);
  max.x = std::max(max.x, p.x);
  max.y = std::max(max.y, p.y);
  max.z = std::max(max.z, p.z);
}

PlaneAxes AxesOf(Plane plane) {
  switch (plane) {
    case Plane::ZX: return {2, 0, 1};
    case Plane::YZ: return {1, 2, 0};
    case Plane::XY:
    default: return {0, 1, 2};
  }
}

double& component(Vec3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }
double component(const Vec3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

Vec3 PointOnArc(const Move& move, const ArcGeometry& arc, double t) {
  if (t <= 0) return move.start;
  if (t >= 1) return move.end;
  const PlaneAxes ax = AxesOf(move.plane);
  const double a = arc.startAngle + arc.sweep * t;
  const double r = arc.startRadius + (arc.endRadius - arc.startRadius) * t;
  Vec3 p;
  component(p, ax.u) = component(arc.center, ax.u) + r * std::cos(a);
  component(p, ax.v) = component(arc.center, ax.v) + r * std::sin(a);
  component(p, ax.w) = component(move.start, ax.w) + (component(move.end, ax.w) - component(move.start, ax.w)) * t;
  return p;
}

std::pair<size_t, size_t> ToolPath::movesOfLine(int32_t line) const {
  auto lo = std::lower_bound(moves.begin(), moves.end(), line,
                             [](const Move& m, int32_t l) { return m.line < l; });
  auto hi = std::upper_bound(lo, moves.end(), line, [](int32_t l, const Move& m) { return l < m.line; });
  return {size_t(lo - moves.begin()), size_t(hi - moves.begin())};
}

namespace {

// Runs job(i) for i in [0, count) on up to `cores` threads.
template <typename F>
void forEachChunk(int cores, int count, F&& job) {
  if (cores <= 1 || count <= 1) {
    for (int i = 0; i < count; ++i) job(i);
    return;
  }
  std::atomic<int> next{0};
  auto worker = [&] {
    for (int i = next++; i < count; i = next++) job(i);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < std::min(cores, count); ++t) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
}

// Feeds the blocks of a chunk's stream to a reader.
void replay(const ScannedChunk& c, Reader& reader, int32_t firstLine) {
  const uint64_t* w = c.stream.data();
  const uint64_t* const wEnd = w + c.stream.size();
  while (w < wEnd) {
    const uint64_t header = *w++;
    const int32_t line = int32_t(uint32_t(header));
    const unsigned mask = unsigned(header >> 32) & 0xff;
    Block b;
    b.gCount = int(header >> 48) & 0xff;
    for (int i = 0; i < b.gCount; i += 4, ++w)
      for (int k = 0; k < 4 && i + k < b.gCount; ++k) b.gCodes[i + k] = int16_t(uint16_t(*w >> (16 * k)));
    for (int i = 0; i < 8; ++i)
      if (mask >> i & 1) b.set(kStreamLetters[i], std::bit_cast<double>(*w++));
    reader.block(b, firstLine + line);
  }
}

}  // namespace

ToolPath ParseToolPath(const QByteArray& text, const ToolPathOptions& options) {
  ToolPath out;
  out.metric = options.metric;
  const char* const begin = text.constData();
  const char* const end = begin + text.size();

  // Chunks of lines, read on all cores.
  const int cores = std::clamp(int(std::thread::hardware_concurrency()), 1, 32);
  const size_t chunkSize = std::max<size_t>(options.chunkBytes, 1);
  const int count = int(std::min<size_t>(size_t(cores) * 8, size_t(text.size()) / chunkSize + 1));
  std::vector<ScannedChunk> chunks(static_cast<size_t>(count));
  const char* at = begin;
  for (int i = 0; i < count; ++i) {
    chunks[size_t(i)].begin = at;
    at = i + 1 == count ? end : std::max(at, lineStartAfter(begin + size_t(text.size()) * size_t(i + 1) / size_t(count), end));
    chunks[size_t(i)].end = at;
  }
  forEachChunk(cores, count, [&](int i) { scanChunk(chunks[size_t(i)], options); });

  // The modes each chunk starts in and the moves it makes, from a dry run:
  // only the modes and the position are followed, no move is made.
  std::vector<Modal> starts(static_cast<size_t>(count));
  std::vector<int32_t> firstLines(static_cast<size_t>(count));
  std::vector<size_t> moveBase(static_cast<size_t>(count) + 1, 0);
  {
    ToolPath scratch;
    Reader dry(options, scratch, true);
    int32_t line = 0;
    for (int i = 0; i < count; ++i) {
      starts[size_t(i)] = dry.modal();
      firstLines[size_t(i)] = line;
      replay(chunks[size_t(i)], dry, line);
      moveBase[size_t(i) + 1] = dry.moveCount();
      line += chunks[size_t(i)].lines;
    }
    out.lineCount = line;
  }

  // Every chunk makes its moves on all cores, each into its own stretch of
  // the one array; arcs, extents and issues per chunk are joined after.
  out.moves.resize(moveBase.back());
  std::vector<ToolPath> parts(static_cast<size_t>(count));
  forEachChunk(cores, count, [&](int i) {
    Reader reader(options, parts[size_t(i)]);
    reader.setModal(starts[size_t(i)]);
    reader.setOutput(out.moves.data() + moveBase[size_t(i)]);
    replay(chunks[size_t(i)], reader, firstLines[size_t(i)]);
    std::vector<uint64_t>().swap(chunks[size_t(i)].stream);
  });
  std::vector<int32_t> arcBase(static_cast<size_t>(count) + 1, 0);
  for (int i = 0; i < count; ++i) arcBase[size_t(i) + 1] = arcBase[size_t(i)] + int32_t(parts[size_t(i)].arcs.size());
  forEachChunk(cores, count, [&](int i) {
    const int32_t base = arcBase[size_t(i)];
    if (base == 0) return;
    for (size_t k = moveBase[size_t(i)]; k < moveBase[size_t(i) + 1]; ++k)
      if (out.moves[k].arc >= 0) out.moves[k].arc += base;
  });
  out.arcs.reserve(size_t(arcBase.back()));
  for (ToolPath& part : parts) {
    out.arcs.insert(out.arcs.end(), part.arcs.begin(), part.arcs.end());
    if (!part.extents.empty()) {
      out.extents.add(part.extents.min);
      out.extents.add(part.extents.max);
    }
    out.issueCount += part.issueCount;
    for (PathIssue& issue : part.issues)
      if (out.issues.size() < options.maxIssues) out.issues.push_back(std::move(issue));
  }
  return out;
}

}  // namespace qv
