#include "viewer/toolpath_render.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

namespace qv {

namespace {

constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kSqrt6 = 2.449489742783178;

// The screen image of a unit step along a model axis.
struct ScreenAxis {
  double x, y;
};

ScreenAxis screenAxis(const ViewTransform& v, int axis) {
  const double r = axis == 0 ? v.rx : axis == 1 ? v.ry : v.rz;
  const double u = axis == 0 ? v.ux : axis == 1 ? v.uy : v.uz;
  return {r * v.scale, -u * v.scale};
}

// Chords for an arc of the given largest radius and sweep on screen.
int chordsFor(double radiusPx, double sweep, double tolerancePx) {
  if (radiusPx <= tolerancePx) return std::max(1, int(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2))));
  const double step = 2 * std::acos(1 - tolerancePx / radiusPx);
  const double n = std::ceil(std::fabs(sweep) / step);
  return int(std::clamp(n, 1.0, 4096.0));
}

double pixelTolerance(const ViewTransform& view, double arcTolerance) {
  return std::max(arcTolerance * view.scale, 0.5);
}

// Calls f(x, y) for the screen points of a move, start first, end last.
template <typename F>
void traceMove(const ToolPath& path, const Move& m, const ViewTransform& view, double tolerancePx, F&& f) {
  const QPointF s = view.toScreen(m.start);
  f(s.x(), s.y());
  const QPointF e = view.toScreen(m.end);
  if (m.arc >= 0) {
    const ArcGeometry& g = path.arcs[size_t(m.arc)];
    const PlaneAxes ax = AxesOf(m.plane);
    const ScreenAxis pu = screenAxis(view, ax.u), pv = screenAxis(view, ax.v), pw = screenAxis(view, ax.w);
    const QPointF c = view.toScreen(g.center);
    const double dw = component(m.end, ax.w) - component(m.start, ax.w);
    const int n = chordsFor(std::max(g.startRadius, g.endRadius) * view.scale, g.sweep, tolerancePx);
    const double step = g.sweep / n;
    const double cs = std::cos(step), sn = std::sin(step);
    double ca = std::cos(g.startAngle), sa = std::sin(g.startAngle);
    for (int i = 1; i < n; ++i) {
      const double nc = ca * cs - sa * sn;
      sa = sa * cs + ca * sn;
      ca = nc;
      const double t = double(i) / n;
      const double r = g.startRadius + (g.endRadius - g.startRadius) * t;
      const double x = c.x() + r * (ca * pu.x + sa * pv.x) + t * dw * pw.x;
      const double y = c.y() + r * (ca * pu.y + sa * pv.y) + t * dw * pw.y;
      f(x, y);
    }
  }
  f(e.x(), e.y());
}

// The path on screen: runs of connected points of one style.
struct Run {
  uint32_t begin, end;  // points [begin, end)
  uint8_t style;
};
// Segments are the lines between consecutive points: runs chain, each
// beginning at the last point of the one before. Packets of kPacket segments
// carry their rows (lowest and highest y), so that a band passes over whole
// packets of arcs and short moves that lie elsewhere.
constexpr uint32_t kPacket = 16;
struct Chunk {
  std::vector<float> xy;
  std::vector<Run> runs;
  std::vector<float> packetRows;  // ymin, ymax per packet
};

void buildChunk(const ToolPath& path, size_t from, size_t to, const ViewTransform& view, double tolerancePx,
                Chunk& out) {
  out.xy.clear();
  out.runs.clear();
  if (from >= to) return;
  out.xy.reserve((to - from) * 2 + 16);
  float lastX = 0, lastY = 0;
  bool havePoint = false;
  int style = -1;
  for (size_t i = from; i < to; ++i) {
    const Move& m = path.moves[i];
    const int s = int(m.motion);
    bool first = true;
    traceMove(path, m, view, tolerancePx, [&](double dx, double dy) {
      const float x = float(dx), y = float(dy);
      if (first) {
        first = false;
        if (!havePoint) {
          out.xy.push_back(x);
          out.xy.push_back(y);
          lastX = x;
          lastY = y;
          havePoint = true;
        }
        return;  // the start of a move is the end of the one before
      }
      if (s != style) {
        if (!out.runs.empty()) out.runs.back().end = uint32_t(out.xy.size() / 2);
        out.runs.push_back({uint32_t(out.xy.size() / 2 - 1), 0, uint8_t(s)});
        style = s;
      } else if (std::fabs(x - lastX) < 0.5f && std::fabs(y - lastY) < 0.5f) {
        return;  // inside the pixel already drawn
      }
      out.xy.push_back(x);
      out.xy.push_back(y);
      lastX = x;
      lastY = y;
    });
  }
  if (!out.runs.empty()) out.runs.back().end = uint32_t(out.xy.size() / 2);
  const uint32_t points = uint32_t(out.xy.size() / 2);
  const uint32_t segments = points > 0 ? points - 1 : 0;
  out.packetRows.reserve(size_t(segments / kPacket + 1) * 2);
  for (uint32_t first = 0; first < segments; first += kPacket) {
    const uint32_t last = std::min(segments, first + kPacket);  // points first..last
    float lo = out.xy[2 * first + 1], hi = lo;
    for (uint32_t i = first + 1; i <= last; ++i) {
      lo = std::min(lo, out.xy[2 * i + 1]);
      hi = std::max(hi, out.xy[2 * i + 1]);
    }
    out.packetRows.push_back(lo);
    out.packetRows.push_back(hi);
  }
}

// One band of rows [rowBegin, rowEnd) of the image, with the coverage of its
// tiles of 8 x 8 pixels.
//
// The band is drawn from the last move to the first, and a pixel is only set
// while it is still empty (0, which no color is: colors are opaque). That
// gives exactly the picture of drawing in program order with later moves on
// top, and it lets a line skip, eight pixels at a time, the tiles that are
// already full: on a dense program most of a line crosses finished picture.
struct Band {
  uint32_t* bits = nullptr;
  int stride = 0;  // in pixels
  int width = 0;
  int rowBegin = 0, rowEnd = 0;  // rowBegin is a multiple of 32
  int imageHeight = 0;
  int tilesPerRow = 0, blocksPerRow = 0;
  // Per tile of 8 x 8: pixels set and pixels in it; per block of 4 x 4 tiles:
  // tiles full and tiles in it. A full block lets a line skip 32 pixels.
  std::vector<uint8_t> count, cap, full;
  std::vector<uint8_t> blockCount, blockCap, blockFull;
  int fullBlocks = 0;

  void prepare() {
    tilesPerRow = (width + 7) / 8;
    blocksPerRow = (tilesPerRow + 3) / 4;
    const int tileRows = (rowEnd - rowBegin + 7) / 8;
    const int blockRows = (tileRows + 3) / 4;
    const size_t n = size_t(tilesPerRow) * size_t(tileRows);
    count.assign(n, 0);
    full.assign(n, 0);
    cap.resize(n);
    blockCount.assign(size_t(blocksPerRow) * size_t(blockRows), 0);
    blockFull.assign(blockCount.size(), 0);
    blockCap.assign(blockCount.size(), 0);
    for (int ty = 0; ty < tileRows; ++ty)
      for (int tx = 0; tx < tilesPerRow; ++tx) {
        cap[size_t(ty) * tilesPerRow + tx] =
            uint8_t(std::min(8, width - tx * 8) * std::min(8, rowEnd - rowBegin - ty * 8));
        ++blockCap[size_t(ty >> 2) * blocksPerRow + (tx >> 2)];
      }
  }
  bool allFull() const { return fullBlocks == int(blockFull.size()); }
  // Whether the tile (or block) holding pixel (x, y) is done. A point off the
  // band is moved to its nearest pixel in the band: the two ends of a stretch
  // checked together then bound the part of the stretch inside the band.
  bool done(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, rowBegin, rowEnd - 1);
    return full[size_t((y - rowBegin) >> 3) * tilesPerRow + (x >> 3)];
  }
  bool blockDone(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, rowBegin, rowEnd - 1);
    return blockFull[size_t((y - rowBegin) >> 5) * blocksPerRow + (x >> 5)];
  }
  void set(int x, int y, uint32_t color) {
    uint32_t& px = bits[size_t(y) * stride + x];
    if (px != 0) return;
    px = color;
    const int ty = (y - rowBegin) >> 3, tx = x >> 3;
    const size_t t = size_t(ty) * tilesPerRow + tx;
    if (++count[t] == cap[t]) {
      full[t] = 1;
      const size_t bl = size_t(ty >> 2) * blocksPerRow + (tx >> 2);
      if (++blockCount[bl] == blockCap[bl]) {
        blockFull[bl] = 1;
        ++fullBlocks;
      }
    }
  }
};

// Draws the pixels of one line that fall in the band. The line is walked
// along its major axis, one pixel per column (or row), from the pixel of one
// end to the pixel of the other; the minor coordinate is taken at the pixel's
// centre from the line's own equation and carried in 32.32 fixed point. Which
// pixels are set therefore depends only on the line, never on the band, and
// dashes count from the line's first pixel.
inline void drawLine(Band& b, double ax, double ay, double bx, double by, uint32_t color, int dashOn,
                     int dashPeriod) {
  if (!(std::isfinite(ax) && std::isfinite(ay) && std::isfinite(bx) && std::isfinite(by))) return;
  // Lines reaching far beyond the image are first cut to a wide margin
  // around it (the same for every band), so that fixed point cannot
  // overflow.
  constexpr double kFar = 1 << 20;
  if (std::fabs(ax) > kFar || std::fabs(ay) > kFar || std::fabs(bx) > kFar || std::fabs(by) > kFar) {
    const double ex = bx - ax, ey = by - ay;
    double t0 = 0, t1 = 1;
    auto clip = [&](double p, double q) {
      if (p == 0) return q >= 0;
      const double r = q / p;
      if (p < 0) {
        if (r > t1) return false;
        if (r > t0) t0 = r;
      } else {
        if (r < t0) return false;
        if (r < t1) t1 = r;
      }
      return true;
    };
    if (!clip(-ex, ax + kFar) || !clip(ex, b.width + kFar - ax) || !clip(-ey, ay + kFar) ||
        !clip(ey, b.imageHeight + kFar - ay))
      return;
    const double nax = ax + t0 * ex, nay = ay + t0 * ey;
    bx = ax + t1 * ex, by = ay + t1 * ey;
    ax = nax, ay = nay;
  }
  const double dx = bx - ax, dy = by - ay;
  if (std::fabs(dx) >= std::fabs(dy)) {
    if (dx < 0) {
      std::swap(ax, bx);
      std::swap(ay, by);
    }
    const double first = std::floor(ax), last = std::floor(bx);
    double lo = std::max(first, 0.0), hi = std::min(last, double(b.width - 1));
    if (lo > hi) return;
    const double m = bx > ax ? (by - ay) / (bx - ax) : 0.0;
    // Columns whose centre row falls in the band (one row of slack either way).
    if (m != 0) {
      double c0 = ax - 0.5 + (b.rowBegin - 1 - ay) / m;
      double c1 = ax - 0.5 + (b.rowEnd + 1 - ay) / m;
      if (c0 > c1) std::swap(c0, c1);
      lo = std::max(lo, std::floor(c0));
      hi = std::min(hi, std::ceil(c1));
      if (lo > hi) return;
    } else if (ay < b.rowBegin - 1 || ay > b.rowEnd + 1) {
      return;
    }
    const int cEnd = int(hi);
    // Counted from the line's first column, whichever column the band starts at.
    const int64_t step = int64_t(m * 4294967296.0);
    int64_t yf = int64_t((ay + (first + 0.5 - ax) * m) * 4294967296.0) + int64_t(lo - first) * step;
    const unsigned rows = unsigned(b.rowEnd - b.rowBegin);
    int phase = dashPeriod ? int(int64_t(lo - first) % dashPeriod) : 0;
    for (int x = int(lo); x <= cEnd;) {
      if ((x & 31) == 0 || x == int(lo)) {
        const int blockEnd = std::min(cEnd, x | 31);
        const int n = blockEnd - x + 1;
        const int64_t yLast = yf + step * (n - 1);
        if (b.blockDone(x, int(yf >> 32)) && b.blockDone(x, int(yLast >> 32))) {
          yf = yLast + step;
          if (dashPeriod) phase = (phase + n) % dashPeriod;
          x = blockEnd + 1;
          continue;
        }
      }
      const int groupEnd = std::min(cEnd, x | 7);
      const int n = groupEnd - x + 1;
      const int64_t yLast = yf + step * (n - 1);
      if (b.done(x, int(yf >> 32)) && b.done(x, int(yLast >> 32))) {
        yf = yLast + step;
        if (dashPeriod) phase = (phase + n) % dashPeriod;
        x = groupEnd + 1;
        continue;
      }
      for (; x <= groupEnd; ++x, yf += step) {
        const int iy = int(yf >> 32);
        if (unsigned(iy - b.rowBegin) < rows && phase < dashOn) b.set(x, iy, color);
        if (dashPeriod && ++phase == dashPeriod) phase = 0;
      }
    }
  } else {
    if (dy < 0) {
      std::swap(ax, bx);
      std::swap(ay, by);
    }
    const double first = std::floor(ay), last = std::floor(by);
    double lo = std::max(first, double(b.rowBegin)), hi = std::min(last, double(b.rowEnd - 1));
    if (lo > hi) return;
    const double m = (bx - ax) / (by - ay);
    // Rows whose centre column lies in the image (one column of slack).
    if (m != 0) {
      double r0 = ay - 0.5 + (-1 - ax) / m;
      double r1 = ay - 0.5 + (b.width + 1 - ax) / m;
      if (r0 > r1) std::swap(r0, r1);
      lo = std::max(lo, std::floor(r0));
      hi = std::min(hi, std::ceil(r1));
      if (lo > hi) return;
    } else if (ax < -1 || ax > b.width + 1) {
      return;
    }
    const int64_t step = int64_t(m * 4294967296.0);
    int64_t xf = int64_t((ax + (first + 0.5 - ay) * m) * 4294967296.0) + int64_t(lo - first) * step;
    const int rEnd = int(hi);
    int phase = dashPeriod ? int(int64_t(lo - first) % dashPeriod) : 0;
    const unsigned width = unsigned(b.width);
    for (int y = int(lo); y <= rEnd;) {
      // Tiles and blocks are aligned with the band, whose first row is a
      // multiple of 32.
      if ((y & 31) == 0 || y == int(lo)) {
        const int blockEnd = std::min(rEnd, y | 31);
        const int n = blockEnd - y + 1;
        const int64_t xLast = xf + step * (n - 1);
        if (b.blockDone(int(xf >> 32), y) && b.blockDone(int(xLast >> 32), y)) {
          xf = xLast + step;
          if (dashPeriod) phase = (phase + n) % dashPeriod;
          y = blockEnd + 1;
          continue;
        }
      }
      const int groupEnd = std::min(rEnd, y | 7);
      const int n = groupEnd - y + 1;
      const int64_t xLast = xf + step * (n - 1);
      if (b.done(int(xf >> 32), y) && b.done(int(xLast >> 32), y)) {
        xf = xLast + step;
        if (dashPeriod) phase = (phase + n) % dashPeriod;
        y = groupEnd + 1;
        continue;
      }
      for (; y <= groupEnd; ++y, xf += step) {
        const int ix = int(xf >> 32);
        if (unsigned(ix) < width && phase < dashOn) b.set(ix, y, color);
        if (dashPeriod && ++phase == dashPeriod) phase = 0;
      }
    }
  }
}

void drawBand(Band& band, const std::vector<Chunk>& chunks, const PathStyle& style) {
  uint32_t colors[4];
  for (int i = 0; i < 4; ++i) colors[i] = 0xff000000u | style.motion[i];
  const int period = style.dashOn + style.dashOff;
  const int dashOn = style.dashOn;
  const float yMin = float(band.rowBegin) - 2, yMax = float(band.rowEnd) + 2;
  band.prepare();
  for (int row = band.rowBegin; row < band.rowEnd; ++row)
    std::fill_n(band.bits + size_t(row) * band.stride, band.width, 0u);
  // Last move first: see Band.
  for (auto c = chunks.rbegin(); c != chunks.rend() && !band.allFull(); ++c) {
    if (c->runs.empty()) continue;
    const float* xy = c->xy.data();
    const uint32_t segments = uint32_t(c->xy.size() / 2) - 1;
    size_t run = c->runs.size() - 1;
    for (uint32_t packet = uint32_t(c->packetRows.size() / 2); packet-- > 0 && !band.allFull();) {
      if (c->packetRows[2 * packet + 1] < yMin || c->packetRows[2 * packet] > yMax) continue;
      const uint32_t first = packet * kPacket;
      for (uint32_t i = std::min(segments, first + kPacket); i-- > first;) {
        // Segment i joins points i and i + 1 and belongs to the run that holds both.
        while (run > 0 && c->runs[run].begin > i) --run;
        const float ax = xy[2 * i], ay = xy[2 * i + 1], bx = xy[2 * i + 2], by = xy[2 * i + 3];
        // Most lines miss a band altogether.
        if ((ay < yMin && by < yMin) || (ay > yMax && by > yMax)) continue;
        const uint8_t st = c->runs[run].style;
        if (st == uint8_t(Motion::Rapid) && style.dashOff > 0) drawLine(band, ax, ay, bx, by, colors[0], dashOn, period);
        else drawLine(band, ax, ay, bx, by, colors[st & 3], 1, 0);
      }
    }
  }
  const uint32_t background = 0xff000000u | style.background;
  for (int row = band.rowBegin; row < band.rowEnd; ++row) {
    uint32_t* p = band.bits + size_t(row) * band.stride;
    for (int x = 0; x < band.width; ++x)
      if (p[x] == 0) p[x] = background;
  }
}

int threadCount(int asked) {
  if (asked > 0) return asked;
  return std::clamp(QThread::idealThreadCount(), 1, 32);
}

// Runs job(i) for i in [0, count) on up to n threads.
template <typename F>
void parallelFor(int n, int count, F&& job) {
  if (n <= 1 || count <= 1) {
    for (int i = 0; i < count; ++i) job(i);
    return;
  }
  std::atomic<int> next{0};
  auto worker = [&] {
    for (int i = next++; i < count; i = next++) job(i);
  };
  std::vector<std::thread> pool;
  const int extra = std::min(n, count) - 1;
  pool.reserve(size_t(extra));
  for (int t = 0; t < extra; ++t) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
}

}  // namespace

ViewTransform ViewTransform::of(ViewKind kind, QSize size) {
  ViewTransform v;
  v.kind = kind;
  v.width = std::max(1, size.width());
  v.height = std::max(1, size.height());
  switch (kind) {
    case ViewKind::Top:
      break;
    case ViewKind::Front:  // from the operator's side, looking along +Y
      v.ux = 0, v.uy = 0, v.uz = 1;
      break;
    case ViewKind::Side:  // from the right, looking along -X
      v.rx = 0, v.ry = 1, v.rz = 0;
      v.ux = 0, v.uy = 0, v.uz = 1;
      break;
    case ViewKind::Iso:  // from the front right, above
      v.rx = 1 / kSqrt2, v.ry = 1 / kSqrt2, v.rz = 0;
      v.ux = -1 / kSqrt6, v.uy = 1 / kSqrt6, v.uz = 2 / kSqrt6;
      break;
  }
  return v;
}

void ViewTransform::zoomAt(QPointF screen, double factor) {
  const double a = aAt(screen.x()), b = bAt(screen.y());
  scale *= factor;
  centerA = a - (screen.x() - width / 2.0) / scale;
  centerB = b + (screen.y() - height / 2.0) / scale;
}

void ViewTransform::panBy(QPointF pixels) {
  centerA -= pixels.x() / scale;
  centerB += pixels.y() / scale;
}

ViewTransform FitView(const ToolPath& path, ViewKind kind, QSize size, int margin) {
  ViewTransform v = ViewTransform::of(kind, size);
  if (path.extents.empty()) {
    v.scale = std::min(v.width, v.height) / 20.0;  // ten units either side of the origin
    return v;
  }
  double aMin = 1e300, aMax = -1e300, bMin = 1e300, bMax = -1e300;
  const Box3& e = path.extents;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 p{corner & 1 ? e.max.x : e.min.x, corner & 2 ? e.max.y : e.min.y, corner & 4 ? e.max.z : e.min.z};
    aMin = std::min(aMin, v.viewA(p));
    aMax = std::max(aMax, v.viewA(p));
    bMin = std::min(bMin, v.viewB(p));
    bMax = std::max(bMax, v.viewB(p));
  }
  const double w = std::max(1.0, double(v.width - 2 * margin));
  const double h = std::max(1.0, double(v.height - 2 * margin));
  const double spanA = aMax - aMin, spanB = bMax - bMin;
  if (spanA < 1e-9 && spanB < 1e-9) v.scale = std::min(v.width, v.height) / 20.0;
  else if (spanA < 1e-9) v.scale = h / spanB;
  else if (spanB < 1e-9) v.scale = w / spanA;
  else v.scale = std::min(w / spanA, h / spanB);
  v.centerA = (aMin + aMax) / 2;
  v.centerB = (bMin + bMax) / 2;
  return v;
}

void RenderToolPath(QImage& image, const ToolPath& path, const ViewTransform& view, const PathStyle& style,
                    int threads) {
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32 &&
      image.format() != QImage::Format_ARGB32_Premultiplied)
    image = image.convertToFormat(QImage::Format_RGB32);
  if (path.moves.empty() || image.isNull()) {
    image.fill(QColor::fromRgb(style.background));
    return;
  }
  const int n = threadCount(path.moves.size() < 20000 ? 1 : threads);
  const double tolerancePx = pixelTolerance(view, style.arcTolerance);

  // First the screen points, a run of moves per chunk; then the bands.
  const int chunkCount = n == 1 ? 1 : n * 4;
  std::vector<Chunk> chunks(static_cast<size_t>(chunkCount));
  const size_t perChunk = (path.moves.size() + size_t(chunkCount) - 1) / size_t(chunkCount);
  parallelFor(n, chunkCount, [&](int i) {
    const size_t from = std::min(path.moves.size(), size_t(i) * perChunk);
    const size_t to = std::min(path.moves.size(), from + perChunk);
    buildChunk(path, from, to, view, tolerancePx, chunks[size_t(i)]);
  });

  uint32_t* bits = reinterpret_cast<uint32_t*>(image.bits());
  const int stride = int(image.bytesPerLine() / 4);
  // Bands of whole block rows, one per thread: every band sets up each line
  // that crosses it, so more bands cost more than they balance.
  const int blockRows = (image.height() + 31) / 32;
  const int bandCount = n == 1 ? 1 : std::min(blockRows, n);
  const int rowsPerBand = (blockRows + bandCount - 1) / bandCount * 32;
  parallelFor(n, bandCount, [&](int i) {
    Band b;
    b.bits = bits;
    b.stride = stride;
    b.width = image.width();
    b.rowBegin = i * rowsPerBand;
    b.rowEnd = std::min(image.height(), (i + 1) * rowsPerBand);
    b.imageHeight = image.height();
    if (b.rowBegin < b.rowEnd) drawBand(b, chunks, style);
  });
}

void TraceMove(const ToolPath& path, const Move& move, const ViewTransform& view, double arcTolerance,
               const std::function<void(QPointF)>& point) {
  traceMove(path, move, view, pixelTolerance(view, arcTolerance), [&](double x, double y) { point({x, y}); });
}

std::optional<size_t> PickMove(const ToolPath& path, const ViewTransform& view, QPointF at, double maxDistance,
                               double arcTolerance) {
  const double px = at.x(), py = at.y();
  const double tolerancePx = pixelTolerance(view, arcTolerance);
  double best = maxDistance * maxDistance;
  std::optional<size_t> found;
  for (size_t i = 0; i < path.moves.size(); ++i) {
    const Move& m = path.moves[i];
    // A box around the move on screen first: most moves are far away.
    const QPointF s = view.toScreen(m.start), e = view.toScreen(m.end);
    double x0 = std::min(s.x(), e.x()), x1 = std::max(s.x(), e.x());
    double y0 = std::min(s.y(), e.y()), y1 = std::max(s.y(), e.y());
    if (m.arc >= 0) {
      const ArcGeometry& g = path.arcs[size_t(m.arc)];
      const QPointF c = view.toScreen(g.center);
      const double r = std::max(g.startRadius, g.endRadius) * view.scale;
      x0 = std::min(x0, c.x() - r), x1 = std::max(x1, c.x() + r);
      y0 = std::min(y0, c.y() - r), y1 = std::max(y1, c.y() + r);
      // A helix in a side view climbs beyond the circle's box; the ends are in
      // the box already, and so is every point between them.
      const double dy = e.y() - s.y(), dx = e.x() - s.x();
      x0 = std::min(x0, c.x() - r + std::min(0.0, dx)), x1 = std::max(x1, c.x() + r + std::max(0.0, dx));
      y0 = std::min(y0, c.y() - r + std::min(0.0, dy)), y1 = std::max(y1, c.y() + r + std::max(0.0, dy));
    }
    if (px < x0 - maxDistance || px > x1 + maxDistance || py < y0 - maxDistance || py > y1 + maxDistance) continue;
    double lastX = 0, lastY = 0;
    bool first = true;
    double nearest = 1e300;
    traceMove(path, m, view, tolerancePx, [&](double x, double y) {
      if (first) {
        nearest = (x - px) * (x - px) + (y - py) * (y - py);
      } else {
        const double dx = x - lastX, dy = y - lastY;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((px - lastX) * dx + (py - lastY) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double qx = lastX + t * dx - px, qy = lastY + t * dy - py;
        nearest = std::min(nearest, qx * qx + qy * qy);
      }
      first = false;
      lastX = x;
      lastY = y;
    });
    if (nearest <= best) {
      best = nearest;
      found = i;
    }
  }
  return found;
}

}  // namespace qv
